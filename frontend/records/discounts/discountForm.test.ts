import { describe, expect, it } from "vitest";
import type { Discount } from "../../core/api/discounts";
import {
  discountChanges,
  discountFormOf,
  discountInput,
  discountRefusal,
  NEW_DISCOUNT_FORM,
  typedPercentage,
  type DiscountForm,
} from "./discountForm";

const STORED: Discount = {
  id: 4,
  name: "Promo Kopi",
  code: "KOPI10",
  type: "individual_item",
  percentage: 10,
  product_id: 12,
};

const FILLED: DiscountForm = {
  name: "Promo Kopi",
  code: "KOPI10",
  type: "individual_item",
  percentage: 10,
  product: { id: 12, name: "Produk #12" },
};

describe("discount form", () => {
  it("fills from a stored discount, its product named by number until read", () => {
    expect(discountFormOf(STORED)).toEqual(FILLED);
    expect(NEW_DISCOUNT_FORM).toEqual({
      name: "",
      code: "",
      type: "individual_item",
      percentage: 0,
      product: null,
    });
  });

  it.each<[string, Partial<DiscountForm>, string]>([
    ["complete", {}, ""],
    ["no name", { name: "" }, "Harap isi semua field yang wajib"],
    ["name of spaces", { name: "   " }, "Harap isi semua field yang wajib"],
    ["no code", { code: "" }, "Harap isi semua field yang wajib"],
    ["code of spaces", { code: " \t " }, "Harap isi semua field yang wajib"],
    ["no percentage", { percentage: null }, "Harap isi semua field yang wajib"],
    ["percentage 0", { percentage: 0 }, ""],
    ["per item without product", { product: null }, "Harap pilih produk untuk diskon individual"],
    ["whole cart without product", { type: "for_all_item", product: null }, ""],
  ])("%s -> %j", (_name, change, refusal) => {
    expect(discountRefusal({ ...FILLED, ...change })).toBe(refusal);
  });

  it.each<[string, number | null, number | null]>([
    ["", 10, null],
    ["0", 10, 0],
    ["100", 10, 100],
    ["12.5", 10, 12.5],
    ["12,5", 10, 12.5],
    ["101", 10, 10],
    ["-1", 10, 10],
    ["abc", 10, 10],
  ])("typing %j over %j holds %j", (text, previous, held) => {
    expect(typedPercentage(text, previous)).toBe(held);
  });

  it("creates a whole-cart discount without a product and a per-item one with it", () => {
    expect(
      discountInput({ ...FILLED, name: " Hemat ", type: "for_all_item", product: null }),
    ).toEqual({ name: "Hemat", code: "KOPI10", type: "for_all_item", percentage: 10 });
    expect(discountInput(FILLED)).toEqual({
      name: "Promo Kopi",
      code: "KOPI10",
      type: "individual_item",
      percentage: 10,
      product_id: 12,
    });
  });

  it.each<[string, Partial<DiscountForm>, object]>([
    ["nothing", {}, {}],
    ["only the percentage", { percentage: 15 }, { percentage: 15 }],
    ["the code", { code: "KOPI15" }, { code: "KOPI15" }],
    ["the product", { product: { id: 13, name: "Teh" } }, { product_id: 13 }],
    [
      "the reach to the whole cart",
      { type: "for_all_item", product: null },
      { type: "for_all_item" },
    ],
  ])("editing %s sends only that", (_name, change, body) => {
    expect(discountChanges(STORED, { ...FILLED, ...change })).toEqual(body);
  });
});
