import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Product } from "../../core/api/products";
import {
  addLine,
  changeLineQuantity,
  removeLine,
  setLineQuantity,
  type CartLine,
} from "./cartLines";
import { useCart } from "./CartProvider";

const product = (id: number, stock: number): Product => ({
  id,
  name: `Produk ${id}`,
  price: 1000,
  cogs: 500,
  description: null,
  stock,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
});

const quantities = (lines: CartLine[]) => lines.map((line) => [line.product_id, line.quantity]);

describe("cart lines", () => {
  const start = addLine(addLine([], product(1, 2)), product(2, 5));

  it.each<[string, (lines: CartLine[]) => CartLine[], number[][]]>([
    [
      "a product without stock is ignored",
      (l) => addLine(l, product(3, 0)),
      [
        [1, 1],
        [2, 1],
      ],
    ],
    [
      "adding again grows the line",
      (l) => addLine(l, product(1, 2)),
      [
        [1, 2],
        [2, 1],
      ],
    ],
    [
      "a line at its stock does not grow",
      (l) => addLine(addLine(l, product(1, 2)), product(1, 2)),
      [
        [1, 2],
        [2, 1],
      ],
    ],
    [
      "setting above the stock keeps the quantity",
      (l) => setLineQuantity(l, 2, 6),
      [
        [1, 1],
        [2, 1],
      ],
    ],
    [
      "setting within the stock sets it",
      (l) => setLineQuantity(l, 2, 5),
      [
        [1, 1],
        [2, 5],
      ],
    ],
    ["setting 0 removes the line", (l) => setLineQuantity(l, 1, 0), [[2, 1]]],
    ["a change to 0 removes the line", (l) => changeLineQuantity(l, 2, -1), [[1, 1]]],
    [
      "a change past the stock is refused",
      (l) => changeLineQuantity(l, 1, 2),
      [
        [1, 1],
        [2, 1],
      ],
    ],
    ["remove takes the line out", (l) => removeLine(l, 1), [[2, 1]]],
  ])("%s", (_name, operate, expected) => {
    expect(quantities(operate(start))).toEqual(expected);
  });

  it("fails outside the provider", () => {
    expect(() => renderHook(() => useCart())).toThrow("useCart must be used within a CartProvider");
  });
});
