import { isInRange, readDateRange } from "./dateRange";
import type { StoreSnapshot } from "./records";

// The summary document computed from the snapshot, in the service's shape.

interface Day {
  date: string;
  revenue: number;
  profit: number;
  expenses: number;
}

interface ProductFigures {
  product_id: number;
  product_name: string;
  quantity_sold: number;
  total_revenue: number;
}

const twoDigits = (value: number) => String(value).padStart(2, "0");

/** The calendar date (YYYY-MM-DD) of the time in the device's time zone, as the service counts days by the device's offset. */
function localDay(value: unknown): string {
  const time = new Date(Date.parse(String(value)));
  return `${time.getFullYear()}-${twoDigits(time.getMonth() + 1)}-${twoDigits(time.getDate())}`;
}
const amount = (value: unknown) => Number(value) || 0;

export function localSummary(snapshot: StoreSnapshot, params: URLSearchParams) {
  const range = readDateRange(params);
  const sales = snapshot.rows.transactions.filter(
    (row) => !row.voided_at && isInRange(range, row.created_at),
  );
  const expenses = snapshot.rows.expenses.filter((row) => isInRange(range, row.date));

  const days = new Map<string, Day>();
  const dayOf = (value: unknown) => {
    const date = localDay(value);
    let day = days.get(date);
    if (!day) {
      day = { date, revenue: 0, profit: 0, expenses: 0 };
      days.set(date, day);
    }
    return day;
  };
  const products = new Map<number, ProductFigures>();
  const names = new Map(snapshot.rows.products.map((row) => [row.id, row.name]));
  let revenue = 0;
  let profit = 0;
  for (const sale of sales) {
    const day = dayOf(sale.created_at);
    day.revenue += amount(sale.total_amount);
    day.profit += amount(sale.profit);
    revenue += amount(sale.total_amount);
    profit += amount(sale.profit);
    for (const item of (sale.items as Record<string, unknown>[] | undefined) ?? []) {
      const id = Number(item.product_id);
      const figures = products.get(id) ?? {
        product_id: id,
        product_name: String(names.get(id) ?? item.product_name ?? ""),
        quantity_sold: 0,
        total_revenue: 0,
      };
      figures.quantity_sold += amount(item.quantity);
      figures.total_revenue += amount(item.price) * amount(item.quantity);
      products.set(id, figures);
    }
  }
  let totalExpenses = 0;
  for (const expense of expenses) {
    dayOf(expense.date).expenses += amount(expense.amount);
    totalExpenses += amount(expense.amount);
  }
  const ranked = [...products.values()].sort((a, b) => b.total_revenue - a.total_revenue);
  return {
    total_revenue: revenue,
    total_profit: profit,
    average_transaction: sales.length ? revenue / sales.length : 0,
    total_expenses: totalExpenses,
    chart_data: [...days.values()].sort((a, b) => a.date.localeCompare(b.date)),
    top_5_products: ranked.slice(0, 5),
    underperforming_products: [...ranked]
      .reverse()
      .filter((product) => product.total_revenue > 0)
      .slice(0, 5),
  };
}
