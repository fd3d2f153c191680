import { fixedText, pathSegment, requestJson, requestVoid } from "../http/request";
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

export function createExpense(expense: ExpenseInput): Promise<Expense> {
  return requestJson({
    method: "POST",
    path: BASE,
    body: expense,
    failure: fixedText("Failed to create expense"),
  });
}

export function updateExpense(id: number, changes: Partial<ExpenseInput>): Promise<Expense> {
  return requestJson({
    method: "PATCH",
    path: `${BASE}/${pathSegment(id)}`,
    body: changes,
    failure: fixedText("Failed to update expense"),
  });
}

export function deleteExpense(id: number): Promise<void> {
  return requestVoid({
    method: "DELETE",
    path: `${BASE}/${pathSegment(id)}`,
    failure: fixedText("Failed to delete expense"),
  });
}

export function fetchExpensesPage(
  query: PageQuery = {},
): Promise<PageResult<Expense, ExpenseSummary>> {
  return fetchPage(BASE, query);
}
