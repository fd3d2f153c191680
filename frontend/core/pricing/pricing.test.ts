import { describe, expect, it } from "vitest";
import { sharedPricingCases } from "../../test/pricingCases";
import {
  bundleNote,
  cartSubtotal,
  cartTotal,
  discountAmount,
  discountLabel,
  linePrice,
  priceSale,
  type DiscountChoice,
  type PricedLine,
} from "./pricing";

describe("shared sale pricing cases", () => {
  it.each(sharedPricingCases.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    if ("error" in c.expect) {
      expect(() => priceSale(c.catalogue, c.sale)).toThrow(c.expect.error.device);
      return;
    }
    const priced = priceSale(c.catalogue, c.sale);
    expect({
      total_amount: priced.total_amount,
      profit: priced.profit,
      discount: priced.discount,
      stock_after: priced.stock_after,
    }).toEqual({
      total_amount: c.expect.total_amount,
      profit: c.expect.profit,
      discount: c.expect.discount,
      stock_after: c.expect.stock_after,
    });
    expect(priced.items).toHaveLength(c.expect.items.length);
    c.expect.items.forEach((item, index) => expect(priced.items[index]).toMatchObject(item));
  });
});

const bundled = { price: 5000, bundle_quantity: 3, bundle_price: 4000 };
const plain = (price: number) => ({ price, bundle_quantity: null, bundle_price: null });
const line = (product_id: number, product: PricedLine["product"], quantity = 1): PricedLine => ({
  product_id,
  product,
  quantity,
});

describe("cart line prices", () => {
  it.each([
    [2, 10_000, null],
    [3, 12_000, "Bundle: 1x (3 pcs)"],
    [7, 29_000, "Bundle: 2x (3 pcs) + 1 pcs"],
  ])("%i pieces of a bundle of 3 at 4,000 (price 5,000)", (quantity, price, note) => {
    expect(linePrice(bundled, quantity)).toBe(price);
    expect(bundleNote(bundled, quantity)).toBe(note);
  });

  it("treats a bundle price of 0 as no bundle", () => {
    const noBundle = { price: 4000, bundle_quantity: 1, bundle_price: 0 };
    expect(linePrice(noBundle, 3)).toBe(12_000);
    expect(bundleNote(noBundle, 3)).toBeNull();
  });
});

describe("cart discount and total", () => {
  const a = line(1, plain(20_000));
  const b = line(2, plain(30_000));
  const cart = [a, b];

  it.each<[string, DiscountChoice, number, string]>([
    ["no code", { mode: "kode", discount: null }, 0, "Diskon (0%):"],
    [
      "code for all items",
      { mode: "kode", discount: { type: "for_all_item", percentage: 10, product_id: null } },
      5_000,
      "Diskon (10%):",
    ],
    [
      "code for product A only",
      { mode: "kode", discount: { type: "individual_item", percentage: 10, product_id: 1 } },
      2_000,
      "Diskon (10%):",
    ],
    [
      "code of an unknown type",
      { mode: "kode", discount: { type: "lain", percentage: 10, product_id: null } },
      0,
      "Diskon (10%):",
    ],
    ["direct percent", { mode: "direct", kind: "percent", value: 12.5 }, 6_250, "Diskon (12.5%):"],
    [
      "direct percent above 100",
      { mode: "direct", kind: "percent", value: 150 },
      50_000,
      "Diskon (100%):",
    ],
    ["direct amount", { mode: "direct", kind: "amount", value: 7_500 }, 7_500, "Diskon:"],
    [
      "direct amount above the subtotal",
      { mode: "direct", kind: "amount", value: 80_000 },
      50_000,
      "Diskon:",
    ],
    ["direct value missing", { mode: "direct", kind: "amount", value: null }, 0, "Diskon:"],
    ["direct value negative", { mode: "direct", kind: "percent", value: -5 }, 0, "Diskon (-5%):"],
  ])("%s", (_name, choice, amount, label) => {
    expect(cartSubtotal(cart)).toBe(50_000);
    expect(discountAmount(cart, choice)).toBe(amount);
    expect(cartTotal(cart, choice)).toBe(50_000 - amount);
    expect(discountLabel(choice)).toBe(label);
  });

  it("applies an item discount to every piece of that product's line, bundles included", () => {
    const lines = [line(1, bundled, 7), b];
    const choice: DiscountChoice = {
      mode: "kode",
      discount: { type: "individual_item", percentage: 50, product_id: 1 },
    };
    expect(discountAmount(lines, choice)).toBe(14_500);
    expect(cartTotal(lines, choice)).toBe(59_000 - 14_500);
  });

  it("never lets the total go below 0", () => {
    const choice: DiscountChoice = { mode: "direct", kind: "amount", value: 1e9 };
    expect(cartTotal([a], choice)).toBe(0);
    expect(cartTotal([], choice)).toBe(0);
  });
});
