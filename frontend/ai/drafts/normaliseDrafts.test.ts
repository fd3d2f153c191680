import { describe, expect, it } from "vitest";
import { isDraftComplete, normaliseDraft, normaliseDrafts, type Draft } from "./normaliseDrafts";

const product = {
  kind: "product",
  values: { name: "  Gula  ", price: 18000, cogs: 15000, stock: 12, description: "1 kg" },
};
const expense = {
  kind: "expense",
  values: {
    description: "Listrik",
    amount: 250000,
    date: "2026-03-01",
    category: "tagihan",
    payment_method: "transfer",
  },
};
const item = { name: "Kopi", product_id: 4, product_variation_id: null, quantity: 2 };
const sale = {
  kind: "sale",
  values: {
    date: "2024-02-29",
    payment_method: "qris",
    discount_amount: 0,
    source_total: 30000,
    items: [item],
  },
};

function withValues(entry: { kind: string; values: object }, change: object) {
  return { ...entry, values: { ...entry.values, ...change } };
}

describe("normaliseDraft", () => {
  it.each([
    ["a product's name is trimmed", product, { name: "Gula" }],
    [
      "a name is cut to 160 characters",
      withValues(product, { name: "a".repeat(200) }),
      {
        name: "a".repeat(160),
      },
    ],
    [
      "a price above 10^12 becomes null",
      withValues(product, { price: 1_000_000_000_001 }),
      {
        price: null,
      },
    ],
    [
      "a price of exactly 10^12 is kept",
      withValues(product, { price: 1_000_000_000_000 }),
      {
        price: 1_000_000_000_000,
      },
    ],
    ["a negative cost becomes null", withValues(product, { cogs: -1 }), { cogs: null }],
    [
      "a price given as text becomes null",
      withValues(product, { price: "18000" }),
      {
        price: null,
      },
    ],
    ["a fractional stock becomes null", withValues(product, { stock: 2.5 }), { stock: null }],
    [
      "a stock above 10^8 becomes null",
      withValues(product, { stock: 100_000_001 }),
      {
        stock: null,
      },
    ],
    [
      "a missing description becomes empty",
      withValues(product, { description: 7 }),
      {
        description: "",
      },
    ],
    [
      "the 30th of February becomes empty",
      withValues(expense, { date: "2026-02-30" }),
      {
        date: "",
      },
    ],
    [
      "a date with a time becomes empty",
      withValues(expense, { date: "2026-03-01T10:00" }),
      {
        date: "",
      },
    ],
    [
      "an unknown category becomes empty",
      withValues(expense, { category: "makan" }),
      {
        category: "",
      },
    ],
    [
      "an unknown payment method becomes empty",
      withValues(expense, { payment_method: "tunai" }),
      {
        payment_method: "",
      },
    ],
    ["the 29th of February of a leap year is kept", sale, { date: "2024-02-29" }],
  ])("%s", (_case, entry, expected) => {
    const draft = normaliseDraft(entry);
    expect(draft?.values).toMatchObject(expected);
  });

  it.each([
    ["a quantity of 2.5", 2.5],
    ["a quantity of 0", 0],
    ["a negative quantity", -1],
  ])("%s becomes null", (_case, quantity) => {
    const draft = normaliseDraft(withValues(sale, { items: [{ ...item, quantity }] }));
    expect(draft?.kind === "sale" && draft.values.items[0]?.quantity).toBeNull();
  });

  it.each([
    ["an unknown kind", { kind: "discount", values: {} }],
    ["values that are not an object", { kind: "product", values: [] }],
    ["a sale without items", withValues(sale, { items: [] })],
    ["a sale with 31 items", withValues(sale, { items: Array(31).fill(item) })],
    ["a sale whose items are not a list", withValues(sale, { items: item })],
    ["something that is not an object", "produk"],
  ])("drops %s", (_case, entry) => {
    expect(normaliseDraft(entry)).toBeNull();
  });

  it("keeps a sale of 30 items and drops the items that are not objects", () => {
    const draft = normaliseDraft(withValues(sale, { items: [...Array(30).fill(item), "x"] }));
    expect(draft?.kind === "sale" && draft.values.items.length).toBe(30);
  });

  it("drops members it does not know", () => {
    const draft = normaliseDraft(withValues(product, { id: 99 }));
    expect(draft?.values).not.toHaveProperty("id");
  });
});

describe("normaliseDrafts", () => {
  it("reads at most the first 10 of 12 entries and skips the ones that are not drafts", () => {
    const entries = [...Array(9).fill(product), { kind: "x", values: {} }, expense, expense];
    const drafts = normaliseDrafts(entries);
    expect(drafts.map((d) => d.kind)).toEqual([...Array(9).fill("product")]);
  });

  it("reads nothing but a list", () => {
    expect(normaliseDrafts({ 0: product })).toEqual([]);
    expect(normaliseDrafts(undefined)).toEqual([]);
  });
});

describe("isDraftComplete", () => {
  const complete = (entry: unknown) => isDraftComplete(normaliseDraft(entry) as Draft);

  it.each([
    ["a filled product", product, true],
    ["a product without a name", withValues(product, { name: "  " }), false],
    ["a product priced above the limit", withValues(product, { price: 1_000_000_000_001 }), false],
    ["a product without stock", withValues(product, { stock: null }), false],
    ["a product without a description", withValues(product, { description: "" }), true],
    ["a filled expense", expense, true],
    ["an expense on a day that does not exist", withValues(expense, { date: "2026-02-30" }), false],
    ["an expense without a category", withValues(expense, { category: "" }), false],
    ["a filled sale", sale, true],
    ["a sale without a discount", withValues(sale, { discount_amount: null }), false],
    ["a sale without a payment method", withValues(sale, { payment_method: "" }), false],
    [
      "a sale with an item not matched to a product",
      withValues(sale, {
        items: [item, { ...item, product_id: null }],
      }),
      false,
    ],
    [
      "a sale with a quantity of 2.5",
      withValues(sale, { items: [{ ...item, quantity: 2.5 }] }),
      false,
    ],
  ])("%s: %s", (_case, entry, expected) => {
    expect(complete(entry)).toBe(expected);
  });
});
