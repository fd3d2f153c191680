import { fixedText } from "../http/request";
import { recordWrites } from "./recordWrites";
import { fetchPage, type PageQuery, type PageResult } from "./page";

export type ExpenseCategory = "tagihan" | "operasional" | "pembelian" | "gaji" | "lainnya";
export type ExpensePaymentMethod = "cash" | "qris" | "transfer" | "kartu";

export interface Expense {
  id: number;
  amount: number;
  description: string;
  date: string;
  category: ExpenseCategory;
  payment_method: ExpensePaymentMethod;
}

export type ExpenseInput = Omit<Expense, "id">;

export interface ExpenseSummary {
  total: number;
  totalAmount: number;
  average: number;
}

const BASE = "/expenses";

const writes = recordWrites<ExpenseInput, Expense>(BASE, {
  create: fixedText("Failed to create expense"),
  update: fixedText("Failed to update expense"),
  remove: fixedText("Failed to delete expense"),
});

export const createExpense = writes.create;
export const updateExpense = writes.update;
export const deleteExpense = writes.remove;

export function fetchExpensesPage(
  query: PageQuery = {},
): Promise<PageResult<Expense, ExpenseSummary>> {
  return fetchPage(BASE, query);
}
