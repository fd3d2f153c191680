import { isInRange, type DateRange } from "./dateRange";
import type { ResourceName, Row } from "./records";

// What lists and pages of each resource search, date and sort by, as the service does.

const SEARCH_FIELDS: Record<ResourceName, readonly string[]> = {
  transactions: ["id"],
  products: ["name", "description", "id"],
  expenses: ["description", "category", "payment_method"],
  discounts: ["name", "code"],
};

const DATE_FIELD: Partial<Record<ResourceName, string>> = {
  transactions: "created_at",
  expenses: "date",
};

const asText = (value: unknown) => (value === undefined || value === null ? "" : String(value));

/** Rows whose search fields hold `search` (already lower case) and whose date is in range. */
export function matchingRows(
  resource: ResourceName,
  rows: readonly Row[],
  search: string,
  range: DateRange,
): Row[] {
  const dateField = DATE_FIELD[resource];
  return rows.filter(
    (row) =>
      (search === "" ||
        SEARCH_FIELDS[resource].some((field) =>
          asText(row[field]).toLowerCase().includes(search),
        )) &&
      (dateField === undefined || isInRange(range, row[dateField])),
  );
}

const time = (value: unknown) => {
  const parsed = typeof value === "string" ? Date.parse(value) : Number.NaN;
  return Number.isNaN(parsed) ? Number.NEGATIVE_INFINITY : parsed;
};

/** Dated resources newest first (then highest id), the others by id ascending. */
export function sortRows(resource: ResourceName, rows: Row[]): Row[] {
  const dateField = DATE_FIELD[resource];
  if (dateField === undefined) return rows.sort((a, b) => a.id - b.id);
  // Each date is read once, not once per comparison.
  const times = new Map(rows.map((row) => [row, time(row[dateField])]));
  const at = (row: Row) => times.get(row) ?? Number.NEGATIVE_INFINITY;
  return rows.sort((a, b) => at(b) - at(a) || b.id - a.id);
}
