import { priceSale, type Catalogue } from "../pricing/pricing";
import type { ChangeEntry, ChangeMethod, ResourceName, Row, StoreSnapshot } from "./records";
import { touchRow } from "./touchedRows";

// A change to the snapshot: checked, normalised and applied to the rows, then recorded as a
// queue entry. Every check runs before anything is changed, and the caller stores the result
// in one storage transaction, so a refused change leaves the snapshot as it was.

export const NOT_READY_FOR_CHANGES =
  "Data offline belum siap. Hubungkan internet untuk mengunduh katalog terlebih dahulu.";
export const ROW_NOT_ON_DEVICE = "Data belum tersedia offline.";
export const TRANSACTION_CHANGE_NEEDS_ONLINE = "Pembatalan transaksi membutuhkan koneksi online.";
export const INVALID_MONEY = "Nilai harga, biaya, atau diskon tidak valid.";
export const INVALID_STOCK = "Stok tidak valid.";
export const PHOTO_PRODUCT_NEEDS_ONLINE = "Hapus produk dengan foto saat online.";
export const PRODUCT_IN_USE =
  "Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus.";
export const INVALID_DATE = "Tanggal tidak valid.";

const MONEY_LIMIT = 99_999_999;
const MONEY_FIELDS: Record<ResourceName, readonly string[]> = {
  products: ["price", "cogs", "bundle_price"],
  expenses: ["amount"],
  discounts: ["percentage"],
  transactions: [],
};

export interface ChangeRequest {
  resource: ResourceName;
  method: ChangeMethod;
  /** The row's id; absent for a creation. */
  id?: number;
  body: Record<string, unknown>;
}

export interface ChangeClock {
  /** ISO time of the change. */
  now: string;
  newKey: () => string;
}

const present = (value: unknown) => value !== undefined;
const roundTo = (value: number, decimals: number) =>
  Math.round(value * 10 ** decimals) / 10 ** decimals;

function checkMoney(resource: ResourceName, body: Record<string, unknown>): void {
  for (const field of MONEY_FIELDS[resource]) {
    const value = body[field];
    if (value === undefined || value === null) continue;
    const limit = field === "percentage" ? 100 : MONEY_LIMIT;
    if (typeof value !== "number" || !Number.isFinite(value) || value < 0 || value > limit) {
      throw new Error(INVALID_MONEY);
    }
  }
  const stock = body.stock;
  if (present(stock) && !(typeof stock === "number" && Number.isInteger(stock) && stock >= 0)) {
    throw new Error(INVALID_STOCK);
  }
}

function checkProductDeletion(snapshot: StoreSnapshot, product: Row): void {
  if (product.photo_url) throw new Error(PHOTO_PRODUCT_NEEDS_ONLINE);
  const named = (value: unknown) => value === product.id;
  const inDiscount = snapshot.rows.discounts.some((discount) => named(discount.product_id));
  const inSale = snapshot.rows.transactions.some((sale) =>
    ((sale.items as Record<string, unknown>[] | undefined) ?? []).some((item) =>
      named(item.product_id),
    ),
  );
  if (inDiscount || inSale) throw new Error(PRODUCT_IN_USE);
}

function normalise(
  resource: ResourceName,
  method: ChangeMethod,
  body: Record<string, unknown>,
  now: string,
): void {
  const creating = method === "POST";
  if (resource === "products" && method !== "DELETE") {
    if (typeof body.price === "number") body.price = roundTo(body.price, 2);
    if (typeof body.cogs === "number") body.cogs = Math.round(body.cogs);
    if (typeof body.bundle_price === "number") body.bundle_price = Math.round(body.bundle_price);
    if (creating) {
      body.bundle_quantity ??= null;
      body.bundle_price ??= null;
    }
  }
  if (resource === "discounts" && creating) body.product_id ??= null;
  if (resource === "expenses") {
    if (typeof body.amount === "number") body.amount = roundTo(body.amount, 2);
    if (creating) {
      body.date ??= now;
      for (const field of ["description", "category", "payment_method"]) body[field] ??= null;
    }
    if (present(body.date)) {
      const time = typeof body.date === "string" ? Date.parse(body.date) : Number.NaN;
      if (Number.isNaN(time)) throw new Error(INVALID_DATE);
      body.date = new Date(time).toISOString();
    }
  }
}

function beforeValues(resource: ResourceName, row: Row, body: Record<string, unknown>) {
  const before: Record<string, unknown> = {};
  for (const field of Object.keys(body)) before[field] = row[field] ?? null;
  if (resource === "discounts") {
    before.type = row.type ?? null;
    before.product_id = row.product_id ?? null;
  }
  return before;
}

/** Prices the sale on the device, lowers the local stock and adds `offline_receipt` to the body. */
function recordSale(snapshot: StoreSnapshot, id: number, body: Record<string, unknown>): Row {
  const catalogue = snapshot.rows as unknown as Catalogue;
  const priced = priceSale(catalogue, body);
  const products = snapshot.rows.products;
  for (const taken of priced.stock_after) {
    const at = products.findIndex((row) => row.id === taken.product_id);
    if (at < 0) continue;
    // The stored row is shared with the copy in memory: the sale changes a copy of it.
    const product = structuredClone(products[at] as Row);
    const variations = (product.variations as Record<string, unknown>[] | undefined) ?? [];
    const holder =
      taken.product_variation_id === null
        ? product
        : variations.find((variation) => variation.id === taken.product_variation_id);
    if (!holder) continue;
    holder.stock = taken.stock;
    products[at] = product;
    touchRow(snapshot, "products", product.id);
  }
  const items = priced.items.map((item, index) => ({
    id: -(index + 1),
    product_id: item.product_id,
    product_variation_id: item.product_variation_id,
    quantity: item.quantity,
    price: item.price,
    transaction_id: id,
    product_name: item.product_name,
    variation_name: item.variation_name,
    variation_description: item.variation_description,
  }));
  body.offline_receipt = {
    total_amount: priced.total_amount,
    profit: priced.profit,
    items: priced.items.map(({ product_id, product_variation_id, quantity, price }) => ({
      product_id,
      product_variation_id,
      quantity,
      price,
    })),
  };
  return {
    id,
    items,
    total_amount: priced.total_amount,
    profit: priced.profit,
    discount: priced.discount,
    created_at: body.created_at,
    payment_method: body.payment_method ?? null,
    sync_status: "pending",
    voided_at: null,
    void_reason: null,
  };
}

/**
 * Applies the change to `snapshot` in place and appends its queue entry, which is returned.
 * Rows are replaced, never edited, and each one touched is named with `touchRow`.
 * Throws the text to show, before changing anything, when the change cannot be made.
 */
export function applyChange(
  snapshot: StoreSnapshot,
  request: ChangeRequest,
  clock: ChangeClock,
): ChangeEntry {
  if (!snapshot.readyAt) throw new Error(NOT_READY_FOR_CHANGES);
  const { resource, method } = request;
  const body = structuredClone(request.body);
  const creating = method === "POST";
  const id = creating ? snapshot.nextId : (request.id ?? Number.NaN);
  const rows = snapshot.rows[resource];
  // A created row's id is new, so only a change or a deletion looks for its row.
  const index = creating ? -1 : rows.findIndex((row) => row.id === id);
  const existing = index >= 0 ? rows[index] : undefined;
  if (!creating && !existing) throw new Error(ROW_NOT_ON_DEVICE);
  if (resource === "transactions" && !creating) throw new Error(TRANSACTION_CHANGE_NEEDS_ONLINE);
  checkMoney(resource, body);
  if (resource === "products" && method === "DELETE" && existing) {
    checkProductDeletion(snapshot, existing);
  }
  normalise(resource, method, body, clock.now);

  let before: Record<string, unknown> = existing ? beforeValues(resource, existing, body) : {};
  let row: Row;
  if (resource === "transactions") {
    if (typeof body.idempotency_key !== "string") body.idempotency_key = clock.newKey();
    body.created_at ??= clock.now;
    row = recordSale(snapshot, id, body);
    rows.unshift(row);
  } else if (creating) {
    row = { photo_url: null, variations: [], ...body, id };
    rows.unshift(row);
  } else if (method === "PATCH") {
    row = { ...(existing as Row), ...body, id };
    rows[index] = row;
  } else {
    row = existing as Row;
    before = structuredClone(row);
    rows.splice(index, 1);
  }
  if (creating) snapshot.nextId -= 1;
  touchRow(snapshot, resource, id);

  const entry: ChangeEntry = {
    key: typeof body.idempotency_key === "string" ? body.idempotency_key : clock.newKey(),
    resource,
    method,
    localId: id,
    body,
    before,
    result: structuredClone(row),
  };
  snapshot.queue.push(entry);
  return entry;
}
