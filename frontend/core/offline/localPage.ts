import { readDateRange, type DateRange } from "./dateRange";
import type { ResourceName, Row } from "./records";
import { matchingRows, sortRows } from "./rowQueries";

// A page of one resource answered from the snapshot, in the shape of the service's /page
// endpoints: the filtered rows' figures, then one page of projected rows.

export const INVALID_PAGE_QUERY = "Pagination atau filter tidak valid.";

export interface LocalPageResult {
  data: Record<string, unknown>[];
  total: number;
  offset: number;
  limit: number;
  summary: Record<string, number>;
}

interface PageQuery {
  offset: number;
  limit: number;
  productId: number | null;
  search: string;
  view: "selector" | "catalog" | null;
  range: DateRange;
}

function wholeNumber(value: string | null, fallback: number, min: number, max: number) {
  if (value === null) return fallback;
  const number = value.trim() === "" ? Number.NaN : Number(value);
  if (!Number.isInteger(number) || number < min || number > max) throw new Error("bad number");
  return number;
}

/** The query's paging and filters, or null when one of them is out of bounds. */
function readPageQuery(params: URLSearchParams): PageQuery | null {
  try {
    const productText = params.get("product_id");
    const productId =
      productText === null ? null : wholeNumber(productText, 0, -Infinity, Infinity);
    const search = (params.get("search") ?? "").trim().toLowerCase();
    const view = params.get("view");
    if (productId === 0 || search.length > 200) return null;
    if (view !== null && view !== "selector" && view !== "catalog") return null;
    return {
      offset: wholeNumber(params.get("offset"), 0, 0, 1_000_000),
      limit: wholeNumber(params.get("limit"), 30, 1, 100),
      productId,
      search,
      view,
      range: readDateRange(params),
    };
  } catch {
    return null;
  }
}

const sum = (rows: readonly Row[], field: string) =>
  rows.reduce((total, row) => total + (Number(row[field]) || 0), 0);

function pageSummary(
  resource: ResourceName,
  rows: readonly Row[],
  query: PageQuery,
): Record<string, number> {
  switch (resource) {
    case "transactions": {
      const kept = rows.filter((row) => !row.voided_at);
      const totalAmount = sum(kept, "total_amount");
      return {
        total: kept.length,
        totalAmount,
        totalProfit: sum(kept, "profit"),
        average: kept.length ? Math.round(totalAmount / kept.length) : 0,
      };
    }
    case "products": {
      if (query.view) return { total: rows.length };
      const stock = (row: Row) => Number(row.stock) || 0;
      return {
        total: rows.length,
        inStock: rows.filter((row) => stock(row) >= 10).length,
        lowStock: rows.filter((row) => stock(row) > 0 && stock(row) < 10).length,
        outOfStock: rows.filter((row) => stock(row) <= 0).length,
      };
    }
    case "expenses": {
      const totalAmount = sum(rows, "amount");
      return {
        total: rows.length,
        totalAmount,
        average: rows.length ? Math.round(totalAmount / rows.length) : 0,
      };
    }
    case "discounts":
      return { total: rows.length };
  }
}

const COLUMNS: Record<Exclude<ResourceName, "transactions">, readonly string[]> = {
  products: [
    "id",
    "name",
    "price",
    "description",
    "stock",
    "bundle_quantity",
    "bundle_price",
    "photo_url",
    "cogs",
  ],
  expenses: ["id", "amount", "description", "date", "category", "payment_method"],
  discounts: ["id", "name", "code", "type", "percentage", "product_id"],
};

function pick(row: Row, columns: readonly string[]): Record<string, unknown> {
  return Object.fromEntries(columns.map((column) => [column, row[column] ?? null]));
}

function project(resource: ResourceName, row: Row, view: PageQuery["view"]) {
  if (resource === "transactions") {
    const items = (row.items as Record<string, unknown>[] | undefined) ?? [];
    return {
      ...pick(row, [
        "id",
        "total_amount",
        "created_at",
        "discount",
        "profit",
        "payment_method",
        "voided_at",
      ]),
      ...(row.sync_status === undefined ? {} : { sync_status: row.sync_status }),
      item_count: items.reduce((count, item) => count + (Number(item.quantity) || 0), 0),
    };
  }
  if (resource === "products" && view === "selector") return pick(row, ["id", "name"]);
  if (resource === "products" && view === "catalog") {
    return pick(
      row,
      COLUMNS.products.filter((column) => column !== "cogs"),
    );
  }
  return pick(row, COLUMNS[resource]);
}

/** The page, or null when the query is not valid (answered as 400). */
export function localPage(
  resource: ResourceName,
  rows: readonly Row[],
  params: URLSearchParams,
): LocalPageResult | null {
  const query = readPageQuery(params);
  if (!query) return null;
  const chosen =
    resource === "products" && query.productId !== null
      ? rows.filter((row) => row.id === query.productId)
      : rows;
  const filtered = sortRows(resource, matchingRows(resource, chosen, query.search, query.range));
  return {
    data: filtered
      .slice(query.offset, query.offset + query.limit)
      .map((row) => project(resource, row, query.view)),
    total: filtered.length,
    offset: query.offset,
    limit: query.limit,
    summary: pageSummary(resource, filtered, query),
  };
}
