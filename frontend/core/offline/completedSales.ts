import type { CompletedSale, Row, StoreSnapshot } from "./records";

// The accepted sales the device remembers for a checkout repeated with the same key. Once a
// download brought a sale's transaction down with its idempotency key, that row answers for it
// and the remembered entry is dropped, so the list does not grow with the store's history.

type Json = Record<string, unknown>;

const keyOf = (row: Row) => (typeof row.idempotency_key === "string" ? row.idempotency_key : null);

/** The entries of `completed` whose sale is not among the downloaded transactions. */
export function undownloadedSales(
  completed: Record<string, CompletedSale>,
  transactions: readonly Row[],
): Record<string, CompletedSale> {
  const downloaded = new Set(transactions.map(keyOf));
  return Object.fromEntries(Object.entries(completed).filter(([key]) => !downloaded.has(key)));
}

/**
 * The discount members of the request a transaction was made from, read back from its label:
 * a code, "direct:{n}%" or "direct:Rp{n}" where n is what was taken off. An amount asked for
 * that would have taken off the same is the same request as the repeated one.
 */
function discountOf(sale: Row, repeated: Json): Json {
  const label = sale.discount;
  if (typeof label !== "string" || label === "") return {};
  const percent = /^direct:(.+)%$/.exec(label);
  if (percent) return { discount_percent: Number(percent[1]) };
  const amount = /^direct:Rp(\d+)$/.exec(label);
  if (!amount) return { discount_code: label };
  const taken = Number(amount[1]);
  const asked = repeated.discount_amount;
  const before = (Number(sale.total_amount) || 0) + taken;
  const same = typeof asked === "number" && Math.round(Math.min(asked, before)) === taken;
  return { discount_amount: same ? asked : taken };
}

/** The request a downloaded transaction was made from, as far as a repeated checkout compares it. */
function requestOf(sale: Row, repeated: Json): Json {
  const items = Array.isArray(sale.items) ? (sale.items as Json[]) : [];
  const time = Date.parse(String(sale.created_at));
  const repeatedTime = Date.parse(String(repeated.created_at));
  return {
    items: items.map(({ product_id, product_variation_id, quantity }) => ({
      product_id,
      product_variation_id,
      quantity,
    })),
    payment_method: sale.payment_method,
    // The service writes the time in its own form; the same moment is the same time.
    created_at: time === repeatedTime ? repeated.created_at : sale.created_at,
    ...discountOf(sale, repeated),
  };
}

/** The accepted sale stored for the key: a remembered one, else a downloaded transaction. */
export function acceptedSale(
  snapshot: StoreSnapshot,
  key: string,
  repeated: Json,
): CompletedSale | undefined {
  const remembered = snapshot.completed[key];
  if (remembered) return remembered;
  const sale = snapshot.rows.transactions.find((row) => row.idempotency_key === key);
  return sale && sale.id > 0 ? { request: requestOf(sale, repeated), result: sale } : undefined;
}
