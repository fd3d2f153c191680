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

const listedOr = (options: readonly { value: string }[], value: string | null | undefined) =>
  value && options.some((option) => option.value === value) ? value : "";

/**
 * The form of a stored expense. A category or payment method that is no longer offered starts
 * unchosen: the service takes only the listed values, so the owner picks a current one (the
 * dialog names the stored value beside the field).
 */
export function expenseFormOf(expense: Expense): ExpenseForm {
  return {
    amount: expense.amount,
    description: expense.description ?? "",
    date: utcCalendarDate(expense.date),
    category: listedOr(EXPENSE_CATEGORIES, expense.category),
    paymentMethod: listedOr(EXPENSE_PAYMENT_METHODS, expense.payment_method),
  };
}

/** A stored choice that the lists no longer offer, to show beside its field; else null. */
export function unlistedChoice(
  stored: string | null | undefined,
  options: readonly { value: string }[],
): string | null {
  return stored && !options.some((option) => option.value === stored) ? stored : null;
}

const isDay = (text: string) =>
  /^\d{4}-\d{2}-\d{2}$/.test(text) && utcCalendarDate(midnightUtc(text)) === text;

/** The label of the first field, in the dialog's order, that the expense cannot be saved with. */
export function missingExpenseField(form: ExpenseForm): string | null {
  if (form.amount === null || form.amount < 0) return "Jumlah";
  if (form.description.trim() === "") return "Deskripsi";
  if (!isDay(form.date)) return "Tanggal";
  if (!EXPENSE_CATEGORIES.some((option) => option.value === form.category)) return "Kategori";
  if (!EXPENSE_PAYMENT_METHODS.some((option) => option.value === form.paymentMethod)) {
    return "Metode Pembayaran";
  }
  return null;
}

/** The alert for an incomplete form, naming the field to fill; "" when it can be saved. */
export function expenseRefusal(form: ExpenseForm): string {
  const missing = missingExpenseField(form);
  return missing === null ? "" : `${REQUIRED_FIELDS_MISSING}: ${missing}`;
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
