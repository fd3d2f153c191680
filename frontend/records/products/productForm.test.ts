import { describe, expect, it } from "vitest";
import type { Product } from "../../core/api/products";
import {
  EMPTY_PRODUCT_FORM,
  formFromProduct,
  isComplete,
  productChanges,
  productInput,
  stockReasonProblem,
  type CompleteForm,
  type ProductForm,
} from "./productForm";
import { stockStatus } from "./stockStatus";

const stored: Product = {
  id: 7,
  name: "Kopi Susu",
  price: 15000,
  cogs: 8000,
  description: null,
  stock: 12,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
};
const filled: ProductForm = { ...formFromProduct(stored) };

describe("isComplete", () => {
  it.each<[string, Partial<ProductForm>, boolean]>([
    ["every field filled", {}, true],
    ["a name of spaces", { name: "   " }, false],
    ["no price", { price: null }, false],
    ["no cost", { cogs: null }, false],
    ["no stock", { stock: null }, false],
    ["no bundle size", { bundleQuantity: null }, false],
    ["a bundle size of 0", { bundleQuantity: 0 }, false],
    ["no bundle price", { bundlePrice: null }, false],
    ["a stock of 0 and price 0", { stock: 0, price: 0 }, true],
  ])("%s: %s", (_case, change, complete) => {
    expect(isComplete({ ...filled, ...change })).toBe(complete);
  });

  it("a new product's form still needs name, price, cost and stock", () => {
    expect(isComplete(EMPTY_PRODUCT_FORM)).toBe(false);
    expect(isComplete({ ...EMPTY_PRODUCT_FORM, name: "Teh", price: 1, cogs: 0, stock: 0 })).toBe(
      true,
    );
  });
});

describe("productInput", () => {
  it("sends the trimmed name, a blank description as null and all seven members", () => {
    const form = { ...filled, name: "  Teh Manis ", description: "  ", stock: 4 } as CompleteForm;
    expect(productInput(form)).toEqual({
      name: "Teh Manis",
      price: 15000,
      cogs: 8000,
      description: null,
      stock: 4,
      bundle_quantity: 1,
      bundle_price: 0,
    });
  });
});

describe("productChanges", () => {
  it.each<[string, Partial<ProductForm>, object]>([
    ["nothing changed (absent bundle shown as 1 and 0)", {}, {}],
    ["only the stock", { stock: 3, stockReason: "stok opname" }, {}],
    ["the name", { name: "Kopi Hitam" }, { name: "Kopi Hitam" }],
    ["the price and cost", { price: 16000, cogs: 9000 }, { price: 16000, cogs: 9000 }],
    ["a description", { description: "Gula aren" }, { description: "Gula aren" }],
    ["only the bundle price", { bundlePrice: 14000 }, { bundle_quantity: 1, bundle_price: 14000 }],
    ["only the bundle size", { bundleQuantity: 3 }, { bundle_quantity: 3, bundle_price: 0 }],
  ])("%s", (_case, change, expected) => {
    expect(productChanges(stored, { ...filled, ...change } as CompleteForm)).toEqual(expected);
  });
});

describe("stockReasonProblem", () => {
  it.each<[number, string, string | null]>([
    [12, "", null],
    [10, " rusak ", null],
    [10, "  ab c  ", "Isi alasan penyesuaian stok minimal 5 karakter."],
    [10, "", "Isi alasan penyesuaian stok minimal 5 karakter."],
  ])("stock %i with reason %j", (stock, stockReason, problem) => {
    expect(stockReasonProblem(stored, { ...filled, stock, stockReason } as CompleteForm)).toBe(
      problem,
    );
  });
});

describe("stockStatus", () => {
  it.each([
    [0, "Habis", "danger"],
    [-2, "Habis", "danger"],
    [1, "Stok Menipis", "warning"],
    [9, "Stok Menipis", "warning"],
    [10, "Tersedia", "success"],
  ])("stock %i is %s", (stock, text, tone) => {
    expect(stockStatus(stock)).toEqual({ text, tone });
  });
});
