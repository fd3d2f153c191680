// A checkout repeated with the same idempotency key must be the same sale; otherwise the
// stored or queued sale would answer for a different cart.

export const KEY_USED_FOR_OTHER_CART = "ID checkout sudah dipakai untuk keranjang berbeda.";

function saleShape(body: Record<string, unknown>): string {
  const items = Array.isArray(body.items) ? (body.items as Record<string, unknown>[]) : [];
  return JSON.stringify({
    items: items.map((item) => ({
      product_id: item.product_id ?? null,
      product_variation_id: item.product_variation_id ?? null,
      quantity: item.quantity ?? null,
    })),
    discount_code: body.discount_code ?? null,
    discount_percent: body.discount_percent ?? null,
    discount_amount: body.discount_amount ?? null,
    payment_method: body.payment_method ?? null,
  });
}

/** Fails unless `repeated` asks for the same sale as the `stored` request. */
export function assertSameSale(
  stored: Record<string, unknown>,
  repeated: Record<string, unknown>,
): void {
  const otherTime = repeated.created_at !== undefined && repeated.created_at !== stored.created_at;
  if (otherTime || saleShape(stored) !== saleShape(repeated)) {
    throw new Error(KEY_USED_FOR_OTHER_CART);
  }
}
