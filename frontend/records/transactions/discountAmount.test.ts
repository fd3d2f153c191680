import { describe, expect, it } from "vitest";
import { detailDiscountAmount } from "./discountAmount";

const item = (product_id: number, price: number, quantity: number) => ({
  id: product_id,
  product_id,
  product_variation_id: null,
  quantity,
  price,
  product_name: `P${product_id}`,
  variation_name: null,
});
// Subtotal 2 x 10 000 + 3 x 5 000 = 35 000; product 2 alone is 15 000.
const items = [item(1, 10000, 2), item(2, 5000, 3)];

describe("discount amount in the detail", () => {
  it.each([
    [
      "code for all items",
      "HEMAT",
      { type: "for_all_item", percentage: 10, product_id: null },
      3500,
    ],
    [
      "code for one product",
      "TEH",
      { type: "individual_item", percentage: 20, product_id: 2 },
      3000,
    ],
    [
      "code for a product not sold",
      "X",
      { type: "individual_item", percentage: 20, product_id: 9 },
      0,
    ],
    ["code not read yet", "HEMAT", null, 0],
    [
      "direct percent is no code",
      "direct:10%",
      { type: "for_all_item", percentage: 10, product_id: null },
      0,
    ],
    ["no discount", null, { type: "for_all_item", percentage: 10, product_id: null }, 0],
  ] as const)("%s", (_name, discount, record, amount) => {
    expect(detailDiscountAmount({ discount, items }, record)).toBe(amount);
  });
});
