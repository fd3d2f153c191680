import { describe, expect, it } from "vitest";
import type { ChangeEntry, StoreSnapshot } from "../records";
import { applyAccepted } from "./applyAccepted";

const NOW = new Date("2026-12-15T08:00:00.000Z");

function entry(fields: Partial<ChangeEntry> & Pick<ChangeEntry, "key" | "resource" | "method">) {
  return { localId: -1, body: {}, before: {}, result: {}, ...fields } as ChangeEntry;
}

function queued(snapshot: StoreSnapshot, key: string): ChangeEntry {
  const found = snapshot.queue.find((waiting) => waiting.key === key);
  if (!found) throw new Error(`no queued change ${key}`);
  return found;
}

// A device that created product -1 offline, then a discount for it and a sale of it.
function offlineCatalogue(): StoreSnapshot {
  const product = entry({
    key: "p1",
    resource: "products",
    method: "POST",
    localId: -1,
    body: { name: "Kopi", price: 5000 },
    result: { id: -1, name: "Kopi", price: 5000 },
  });
  const discount = entry({
    key: "d1",
    resource: "discounts",
    method: "POST",
    localId: -2,
    body: { name: "Promo", code: "KOPI", type: "individual_item", percentage: 10, product_id: -1 },
    result: { id: -2, product_id: -1 },
  });
  const sale = entry({
    key: "s1",
    resource: "transactions",
    method: "POST",
    localId: -3,
    body: {
      items: [{ product_id: -1, quantity: 2 }],
      idempotency_key: "s1",
      offline_receipt: {
        total_amount: 9000,
        items: [{ product_id: -1, quantity: 2, price: 4500 }],
      },
    },
    result: { id: -3, items: [{ id: -1, product_id: -1, quantity: 2 }] },
  });
  return {
    rows: {
      products: [
        { id: -1, name: "Kopi", price: 5000 },
        { id: 3, name: "Teh" },
      ],
      discounts: [
        { id: -2, product_id: -1 },
        { id: 9, product_id: 3 },
      ],
      expenses: [],
      transactions: [{ id: -3, total_amount: 9000, items: [{ id: -1, product_id: -1 }] }],
    },
    queue: [product, discount, sale],
    nextId: -4,
    readyAt: "2026-12-15T07:00:00.000Z",
    lastSync: null,
    completed: {},
  } as unknown as StoreSnapshot;
}

describe("applyAccepted", () => {
  it("gives a product created on the device its real id in every row and later change", () => {
    const before = offlineCatalogue();
    const after = applyAccepted(
      before,
      queued(before, "p1"),
      { id: 57, name: "Kopi", price: 5000 },
      NOW,
    );

    expect(after.queue.map((waiting) => waiting.key)).toEqual(["d1", "s1"]);
    expect(after.rows.products.map((row) => row.id)).toEqual([57, 3]);
    expect(after.rows.discounts.map((row) => row.product_id)).toEqual([57, 3]);
    expect(after.rows.transactions[0]?.items).toEqual([{ id: -1, product_id: 57 }]);
    const discount = queued(after, "d1");
    const sale = queued(after, "s1");
    expect(discount.body.product_id).toBe(57);
    expect(discount.result.product_id).toBe(57);
    expect(discount.localId).toBe(-2);
    expect(sale.body.items).toEqual([{ product_id: 57, quantity: 2 }]);
    expect(sale.body.offline_receipt).toEqual({
      total_amount: 9000,
      items: [{ product_id: 57, quantity: 2, price: 4500 }],
    });
    expect(after.lastSync).toBe("2026-12-15T08:00:00.000Z");
    // The stored snapshot is only replaced by what the storage update writes back.
    expect(before.queue).toHaveLength(3);
    expect(before.rows.discounts[0]?.product_id).toBe(-1);
  });

  it.each([
    {
      name: "a discount takes the service's row",
      key: "d1",
      row: { id: 80, name: "Promo", code: "KOPI", product_id: 3, type: "individual_item" },
      resource: "discounts" as const,
      rowIds: [80, 9],
    },
    {
      name: "a deletion keeps the local id and only leaves the queue",
      key: "d1",
      row: null,
      resource: "discounts" as const,
      rowIds: [-2, 9],
    },
  ])("$name", ({ key, row, resource, rowIds }) => {
    const before = offlineCatalogue();
    before.queue = before.queue.filter((waiting) => waiting.key !== "p1");
    const after = applyAccepted(before, queued(before, key), row, NOW);
    expect(after.rows[resource].map((stored) => stored.id)).toEqual(rowIds);
    expect(after.queue.map((waiting) => waiting.key)).toEqual(["s1"]);
    if (row) expect(after.rows[resource][0]).toEqual(row);
  });

  it("records an accepted sale as completed and shows the service's transaction", () => {
    const before = offlineCatalogue();
    before.queue = before.queue.filter((waiting) => waiting.resource === "transactions");
    const stored = { id: 412, total_amount: 9000, items: [{ id: 900, product_id: 57 }] };
    const sale = queued(before, "s1");
    const after = applyAccepted(before, sale, stored, NOW);

    expect(after.queue).toEqual([]);
    expect(after.rows.transactions).toEqual([{ ...stored, sync_status: "synced" }]);
    expect(after.completed.s1).toEqual({
      request: sale.body,
      result: { ...stored, sync_status: "synced" },
    });
  });

  it("keeps the device's row while a later change of it is still queued", () => {
    const created = entry({
      key: "e1",
      resource: "expenses",
      method: "POST",
      localId: -5,
      body: { amount: 1000 },
      result: { id: -5, amount: 1000 },
    });
    const changed = entry({
      key: "e2",
      resource: "expenses",
      method: "PATCH",
      localId: -5,
      body: { amount: 2500 },
      before: { amount: 1000 },
      result: { id: -5, amount: 2500 },
    });
    const before = {
      ...offlineCatalogue(),
      queue: [created, changed],
    } as StoreSnapshot;
    before.rows.expenses = [{ id: -5, amount: 2500 }];
    const after = applyAccepted(before, created, { id: 31, amount: 1000 }, NOW);

    expect(after.rows.expenses).toEqual([{ id: 31, amount: 2500 }]);
    expect(after.queue).toHaveLength(1);
    expect(queued(after, "e2").localId).toBe(31);
    expect(queued(after, "e2").result).toEqual({ id: 31, amount: 2500 });
  });
});
