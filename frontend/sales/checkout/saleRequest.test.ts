import { describe, expect, it } from "vitest";
import type { Product } from "../../core/api/products";
import type { CartLine } from "../cart/cartLines";
import type { DiscountChoice } from "../../core/pricing/pricing";
import { buildSaleRequest, paymentMethodLabel, rememberKey, type SaleInput } from "./saleRequest";

const product = (id: number, price: number): Product => ({
  id,
  name: `Produk ${id}`,
  price,
  cogs: 0,
  description: null,
  stock: 10,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
});
const lines: CartLine[] = [
  { product_id: 1, product: product(1, 20_000), quantity: 2 },
  { product_id: 2, product: product(2, 10_000), quantity: 1 },
];
const input = (discount: DiscountChoice, codeText = ""): SaleInput => ({
  lines,
  paymentMethod: "qris",
  discount,
  codeText,
  transactionTime: "",
});
const items = [
  { product_id: 1, quantity: 2 },
  { product_id: 2, quantity: 1 },
];

describe("sale request", () => {
  it.each<[string, SaleInput, Record<string, unknown>]>([
    ["no discount", input({ mode: "kode", discount: null }), {}],
    [
      "a typed code, trimmed",
      input({ mode: "kode", discount: null }, "  HEMAT10 "),
      { discount_code: "HEMAT10" },
    ],
    [
      "a direct percent, capped",
      input({ mode: "direct", kind: "percent", value: 120 }),
      { discount_percent: 100 },
    ],
    [
      "a direct amount, capped at the subtotal",
      input({ mode: "direct", kind: "amount", value: 90_000 }),
      { discount_amount: 50_000 },
    ],
    [
      "a direct discount of 0 sends no member",
      input({ mode: "direct", kind: "amount", value: 0 }),
      {},
    ],
  ])("%s", (_name, sale, discountMembers) => {
    expect(buildSaleRequest(sale)).toEqual({ items, payment_method: "qris", ...discountMembers });
  });

  it("sends a set transaction time as UTC: 09:30 at UTC+7 is 02:30Z", () => {
    const zone = process.env.TZ;
    process.env.TZ = "Asia/Jakarta";
    try {
      const sale = buildSaleRequest({
        ...input({ mode: "kode", discount: null }),
        transactionTime: "2026-12-25T09:30",
      });
      expect(sale.created_at).toBe("2026-12-25T02:30:00.000Z");
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    }
  });

  it("labels unknown methods with their raw value", () => {
    expect(paymentMethodLabel("transfer_bank")).toBe("Transfer Bank");
    expect(paymentMethodLabel("voucher")).toBe("voucher");
  });
});

describe("idempotency memo", () => {
  let counter = 0;
  const newKey = () => `key-${++counter}`;

  it("keeps the key for the same body and takes a new one when anything changes", () => {
    const body = JSON.stringify(buildSaleRequest(input({ mode: "kode", discount: null })));
    const first = rememberKey(null, body, newKey);
    expect(rememberKey(first, body, newKey).key).toBe(first.key);
    const changed = JSON.stringify(
      buildSaleRequest({ ...input({ mode: "kode", discount: null }), paymentMethod: "cash" }),
    );
    const second = rememberKey(first, changed, newKey);
    expect(second.key).not.toBe(first.key);
    expect(rememberKey(second, body, newKey).key).not.toBe(first.key);
  });
});
