import { describe, expect, it } from "vitest";
import type { ChangeEntry, Row, StoreSnapshot } from "../records";
import { dropRefused, redoRefused } from "./settleRefused";

type Json = Record<string, unknown>;

// The service's rows now: another till raised the price of "Teh" and lowered its stock, and
// changed the discount, while this device was offline.
const serviceTeh = {
  id: 7,
  name: "Teh",
  price: 8500,
  cogs: 3000,
  stock: 6,
  variations: [{ id: 70, name: "Besar", stock: 2 }],
};
const serviceDiscount = {
  id: 9,
  name: "Hemat",
  code: "HEMAT",
  type: "for_all_item",
  percentage: 15,
};

const refusedPrice: ChangeEntry = {
  key: "price",
  resource: "products",
  method: "PATCH",
  localId: 7,
  body: { price: 9000 },
  before: { price: 8000 },
  result: { id: 7, name: "Teh", price: 9000 },
  error: "Konflik data: harga (price) pada produk #7 sudah berubah di server.",
  conflict: { current: serviceTeh },
};
const sale: ChangeEntry = {
  key: "sale",
  resource: "transactions",
  method: "POST",
  localId: -1,
  body: { items: [{ product_id: 7, quantity: 1 }], idempotency_key: "sale" },
  before: {},
  result: {
    id: -1,
    items: [
      { product_id: 7, product_variation_id: null, quantity: 1 },
      { product_id: 7, product_variation_id: 70, quantity: 3 },
    ],
  },
};
const rename: ChangeEntry = {
  key: "rename",
  resource: "products",
  method: "PATCH",
  localId: 7,
  body: { name: "Teh Manis" },
  before: { name: "Teh" },
  result: { id: 7, name: "Teh Manis", price: 9000 },
};
const refusedDeletion: ChangeEntry = {
  key: "hapus",
  resource: "discounts",
  method: "DELETE",
  localId: 9,
  body: {},
  before: { id: 9, name: "Hemat", code: "HEMAT", type: "for_all_item", percentage: 10 },
  result: { id: 9, name: "Hemat", code: "HEMAT", type: "for_all_item", percentage: 10 },
  error: "Konflik data: persentase (percentage) pada diskon #9 sudah berubah di server.",
  conflict: { current: serviceDiscount },
};
const goneOnService: ChangeEntry = {
  ...refusedPrice,
  key: "gone",
  error: "Konflik data: produk #7 sudah dihapus di server.",
  conflict: { current: null },
};

function device(queue: ChangeEntry[]): StoreSnapshot {
  return {
    rows: {
      // The device's own view: its price change, the sale's stock taken, the discount gone.
      products: [
        { id: 3, name: "Kopi", stock: 4 },
        {
          id: 7,
          name: "Teh",
          price: 9000,
          cogs: 3000,
          stock: 9,
          variations: [{ id: 70, name: "Besar", stock: 5 }],
        },
      ],
      discounts: [],
      expenses: [],
      transactions: [{ id: -1, items: sale.result.items } as Row],
    },
    queue: structuredClone(queue),
    nextId: -2,
    readyAt: "2026-12-15T07:00:00.000Z",
    lastSync: null,
    completed: {},
  };
}

const row = (snapshot: StoreSnapshot, resource: "products" | "discounts", id: number) =>
  snapshot.rows[resource].find((stored) => stored.id === id) as Json | undefined;

describe("settling a change the service refused", () => {
  it.each([
    {
      name: "dropping a price change keeps the service's product, less what queued sales take",
      queue: [refusedPrice, sale],
      settle: dropRefused,
      key: "price",
      keys: ["sale"],
      resource: "products" as const,
      id: 7,
      expected: { ...serviceTeh, stock: 5, variations: [{ id: 70, name: "Besar", stock: 0 }] },
    },
    {
      name: "redoing a price change puts it over the service's product",
      queue: [refusedPrice, sale],
      settle: redoRefused,
      key: "price",
      keys: ["price", "sale"],
      resource: "products" as const,
      id: 7,
      expected: {
        ...serviceTeh,
        price: 9000,
        stock: 5,
        variations: [{ id: 70, name: "Besar", stock: 0 }],
      },
    },
    {
      name: "dropping keeps a later queued change of the same row",
      queue: [refusedPrice, rename],
      settle: dropRefused,
      key: "price",
      keys: ["rename"],
      resource: "products" as const,
      id: 7,
      expected: { ...serviceTeh, name: "Teh Manis" },
    },
    {
      name: "dropping a deletion brings the service's discount back",
      queue: [refusedDeletion, sale],
      settle: dropRefused,
      key: "hapus",
      keys: ["sale"],
      resource: "discounts" as const,
      id: 9,
      expected: serviceDiscount,
    },
    {
      name: "redoing a deletion keeps the discount removed",
      queue: [refusedDeletion],
      settle: redoRefused,
      key: "hapus",
      keys: ["hapus"],
      resource: "discounts" as const,
      id: 9,
      expected: undefined,
    },
    {
      name: "dropping a change of a row deleted on the service removes it here too",
      queue: [goneOnService, sale],
      settle: dropRefused,
      key: "gone",
      keys: ["sale"],
      resource: "products" as const,
      id: 7,
      expected: undefined,
    },
  ])("$name", ({ queue, settle, key, keys, resource, id, expected }) => {
    const before = device(queue);
    const after = settle(before, key);
    expect(after.queue.map((entry) => entry.key)).toEqual(keys);
    expect(row(after, resource, id)).toEqual(expected);
    // Other rows and the stored snapshot are untouched.
    expect(row(after, "products", 3)).toEqual({ id: 3, name: "Kopi", stock: 4 });
    expect(after.rows.transactions).toEqual(before.rows.transactions);
    expect(before.queue).toHaveLength(queue.length);
  });

  it.each([
    {
      name: "a price change",
      queue: [refusedPrice, sale],
      before: { price: 8500 },
      result: { ...serviceTeh, price: 9000 },
    },
    {
      name: "a deletion",
      queue: [refusedDeletion],
      before: serviceDiscount,
      result: serviceDiscount,
    },
  ])("redoing $name sends it with the service's values as its before", (tried) => {
    const [redone] = redoRefused(device(tried.queue), tried.queue[0]?.key ?? "").queue;
    expect(redone?.before).toEqual(tried.before);
    expect(redone?.result).toEqual(tried.result);
    expect(redone?.body).toEqual(tried.queue[0]?.body);
    expect(redone?.error).toBeUndefined();
    expect(redone?.conflict).toBeUndefined();
  });

  it.each([
    { name: "a key not at the head", queue: [refusedPrice, sale], key: "sale" },
    {
      name: "a head without a conflict",
      queue: [{ ...refusedPrice, conflict: undefined }],
      key: "price",
    },
    { name: "an empty queue", queue: [], key: "price" },
  ])("refuses to settle $name", ({ queue, key }) => {
    const gone = "Perubahan ini sudah tidak menunggu keputusan.";
    expect(() => dropRefused(device(queue), key)).toThrow(gone);
    expect(() => redoRefused(device(queue), key)).toThrow(gone);
  });

  it("cannot redo a change of a row deleted on the service", () => {
    expect(() => redoRefused(device([goneOnService]), "gone")).toThrow(
      "Data sudah dihapus di server. Perubahan ini hanya dapat dibuang.",
    );
  });
});
