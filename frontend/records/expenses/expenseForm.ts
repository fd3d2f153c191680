import type {
  Expense,
  ExpenseCategory,
  ExpenseInput,
  ExpensePaymentMethod,
} from "../../core/api/expenses";

export const REQUIRED_FIELDS_MISSING = "Harap isi semua field yang wajib";
export const SAVE_FAILED = "Gagal menyimpan pengeluaran";

export const EXPENSE_CATEGORIES: readonly { value: ExpenseCategory; label: string }[] = [
  { value: "tagihan", label: "Tagihan" },
  { value: "operasional", label: "Operasional" },
  { value: "pembelian", label: "Pembelian" },
  { value: "gaji", label: "Gaji" },
  { value: "lainnya", label: "Lainnya" },
];

export const EXPENSE_PAYMENT_METHODS: readonly { value: ExpensePaymentMethod; label: string }[] = [
  { value: "cash", label: "Cash" },
  { value: "qris", label: "Qris" },
  { value: "transfer", label: "Transfer" },
  { value: "kartu", label: "Kartu" },
];

/** The table's payment label: the form's label for a known method, else the stored value. */
export function expensePaymentLabel(method: string | null | undefined): string {
  if (!method) return "-";
  return EXPENSE_PAYMENT_METHODS.find((option) => option.value === method)?.label ?? method;
}

export interface ExpenseForm {
  amount: number | null;
  description: string;
  /** The calendar day as the date field holds it: "YYYY-MM-DD". */
  date: string;
  category: string;
  paymentMethod: string;
}

/** "YYYY-MM-DD" of a stored time, read in UTC (dates are kept as midnight UTC). */
export function utcCalendarDate(iso: string): string {
  const time = new Date(iso);
  return Number.isNaN(time.getTime()) ? "" : time.toISOString().slice(0, 10);
}

/** Midnight UTC of a chosen day, as the service stores expense dates. */
export function midnightUtc(day: string): string {
  return `${day}T00:00:00.000Z`;
}

export function newExpenseForm(now: Date = new Date()): ExpenseForm {
  return {
    amount: 0,
    description: "",
    date: now.toISOString().slice(0, 10),
    category: "",
    paymentMethod: "",
  };
}

export function expenseFormOf(expense: Expense): ExpenseForm {
  return {
    amount: expense.amount,
    description: expense.description ?? "",
    date: utcCalendarDate(expense.date),
    category: expense.category ?? "",
    paymentMethod: expense.payment_method ?? "",
  };
}

const isDay = (text: string) =>
  /^\d{4}-\d{2}-\d{2}$/.test(text) && utcCalendarDate(midnightUtc(text)) === text;

/** Whether every field holds something the expense can be saved with. */
export function isExpenseComplete(form: ExpenseForm): boolean {
  return (
    form.amount !== null &&
    form.amount >= 0 &&
    form.description.trim() !== "" &&
    isDay(form.date) &&
    EXPENSE_CATEGORIES.some((option) => option.value === form.category) &&
    EXPENSE_PAYMENT_METHODS.some((option) => option.value === form.paymentMethod)
  );
}

/** The record a complete form creates. */
export function expenseInput(form: ExpenseForm): ExpenseInput {
  return {
    amount: form.amount ?? 0,
    description: form.description,
    date: midnightUtc(form.date),
    category: form.category as ExpenseCategory,
    payment_method: form.paymentMethod as ExpensePaymentMethod,
  };
}

/** Only the members a complete form changes; an unchanged form gives an empty object. */
export function expenseChanges(stored: Expense, form: ExpenseForm): Partial<ExpenseInput> {
  const entered = expenseInput(form);
  const changes: Partial<ExpenseInput> = {};
  if (entered.amount !== stored.amount) changes.amount = entered.amount;
  if (entered.description !== (stored.description ?? "")) {
    changes.description = entered.description;
  }
  if (form.date !== utcCalendarDate(stored.date)) changes.date = entered.date;
  if (entered.category !== stored.category) changes.category = entered.category;
  if (entered.payment_method !== stored.payment_method) {
    changes.payment_method = entered.payment_method;
  }
  return changes;
}
