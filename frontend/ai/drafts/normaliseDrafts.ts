/** Records the assistant proposes, in the one shape the review forms work with. */

export const EXPENSE_CATEGORIES = ["tagihan", "operasional", "pembelian", "gaji", "lainnya"];
export const PAYMENT_METHODS = ["cash", "qris", "transfer", "kartu"];

const MAX_DRAFTS = 10;
const MAX_SALE_ITEMS = 30;
const MAX_NAME = 160;
const MAX_DESCRIPTION = 1000;
const MAX_MONEY = 1_000_000_000_000;
const MAX_COUNT = 100_000_000;

export interface ProductValues {
  name: string;
  price: number | null;
  cogs: number | null;
  stock: number | null;
  description: string;
}

export interface ExpenseValues {
  description: string;
  amount: number | null;
  date: string;
  category: string;
  payment_method: string;
}

export interface SaleItem {
  name: string;
  product_id: number | null;
  product_variation_id: number | null;
  quantity: number | null;
}

export interface SaleValues {
  date: string;
  payment_method: string;
  discount_amount: number | null;
  source_total: number | null;
  items: SaleItem[];
}

export type Draft =
  | { kind: "product"; values: ProductValues }
  | { kind: "expense"; values: ExpenseValues }
  | { kind: "sale"; values: SaleValues };

export type DraftKind = Draft["kind"];

type Values = Record<string, unknown>;

/** A JSON object: not null, not a list. */
export function isObject(value: unknown): value is Values {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function text(value: unknown, limit: number): string {
  return typeof value === "string" ? value.trim().slice(0, limit) : "";
}

function money(value: unknown): number | null {
  return typeof value === "number" && Number.isFinite(value) && value >= 0 && value <= MAX_MONEY
    ? value
    : null;
}

function count(value: unknown): number | null {
  const amount = money(value);
  return amount !== null && Number.isInteger(amount) && amount <= MAX_COUNT ? amount : null;
}

function positiveCount(value: unknown): number | null {
  const amount = count(value);
  return amount !== null && amount > 0 ? amount : null;
}

/** "YYYY-MM-DD" of a real calendar day: it reads back unchanged as a UTC date. */
export function calendarDate(value: unknown): string {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return "";
  const day = new Date(`${value}T00:00:00Z`);
  return !Number.isNaN(day.getTime()) && day.toISOString().slice(0, 10) === value ? value : "";
}

function choice(value: unknown, options: readonly string[]): string {
  return typeof value === "string" && options.includes(value) ? value : "";
}

function saleItems(value: unknown): SaleItem[] | null {
  if (!Array.isArray(value)) return null;
  const items = value.filter(isObject).map((item) => ({
    name: text(item.name, MAX_NAME),
    product_id: positiveCount(item.product_id),
    product_variation_id: positiveCount(item.product_variation_id),
    quantity: positiveCount(item.quantity),
  }));
  return items.length >= 1 && items.length <= MAX_SALE_ITEMS ? items : null;
}

/** One entry as a draft, or null when it is not one of a known kind. */
export function normaliseDraft(entry: unknown): Draft | null {
  if (!isObject(entry) || !isObject(entry.values)) return null;
  const v = entry.values;
  switch (entry.kind) {
    case "product":
      return {
        kind: "product",
        values: {
          name: text(v.name, MAX_NAME),
          price: money(v.price),
          cogs: money(v.cogs),
          stock: count(v.stock),
          description: text(v.description, MAX_DESCRIPTION),
        },
      };
    case "expense":
      return {
        kind: "expense",
        values: {
          description: text(v.description, MAX_DESCRIPTION),
          amount: money(v.amount),
          date: calendarDate(v.date),
          category: choice(v.category, EXPENSE_CATEGORIES),
          payment_method: choice(v.payment_method, PAYMENT_METHODS),
        },
      };
    case "sale": {
      const items = saleItems(v.items);
      if (!items) return null;
      return {
        kind: "sale",
        values: {
          date: calendarDate(v.date),
          payment_method: choice(v.payment_method, PAYMENT_METHODS),
          discount_amount: money(v.discount_amount),
          source_total: money(v.source_total),
          items,
        },
      };
    }
    default:
      return null;
  }
}

/** The drafts of an answer: at most its first 10 entries, those that are not drafts skipped. */
export function normaliseDrafts(value: unknown): Draft[] {
  if (!Array.isArray(value)) return [];
  return value
    .slice(0, MAX_DRAFTS)
    .map(normaliseDraft)
    .filter((draft): draft is Draft => draft !== null);
}

/** Whether the draft has every value its record needs. */
export function isDraftComplete(draft: Draft): boolean {
  switch (draft.kind) {
    case "product": {
      const v = draft.values;
      return v.name !== "" && v.price !== null && v.cogs !== null && v.stock !== null;
    }
    case "expense": {
      const v = draft.values;
      return (
        v.description !== "" &&
        v.amount !== null &&
        calendarDate(v.date) !== "" &&
        v.category !== "" &&
        v.payment_method !== ""
      );
    }
    case "sale": {
      const v = draft.values;
      return (
        calendarDate(v.date) !== "" &&
        v.payment_method !== "" &&
        v.discount_amount !== null &&
        v.items.length > 0 &&
        v.items.every((item) => item.product_id !== null && item.quantity !== null)
      );
    }
  }
}
