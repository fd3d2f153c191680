import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { beforeEach, describe, expect, it } from "vitest";
import { defaultSnapshot, type StoreSnapshot } from "./records";
import { changeSnapshot, putSnapshot, readDeviceSnapshot } from "./snapshotStore";
import { touchChangedRows, touchesOf } from "./touchedRows";

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
});

function snapshotWith(rows: Partial<StoreSnapshot["rows"]>): StoreSnapshot {
  const snapshot = defaultSnapshot();
  return { ...snapshot, rows: { ...snapshot.rows, ...rows } };
}

const before = snapshotWith({
  products: [
    { id: -2, name: "Dibuat di perangkat", stock: 1 },
    { id: 1, name: "Kopi", stock: 5 },
    { id: 2, name: "Teh", stock: 3 },
  ],
  transactions: [{ id: 10, total: 20000, items: [{ product_id: 1, quantity: 2 }] }],
});
const after = snapshotWith({
  products: [
    { id: 1, name: "Kopi", stock: 5 },
    { id: 2, name: "Teh", stock: 2 },
    { id: 3, name: "Gula", stock: 9 },
  ],
  transactions: [
    { id: 10, total: 20000, items: [{ product_id: 1, quantity: 2 }] },
    { id: 11, total: 5000, items: [{ product_id: 2, quantity: 1 }] },
  ],
});

describe("rows a download changed", () => {
  it("are the new, changed and gone rows, not the ones that came back as they were", () => {
    const fresh = structuredClone(after);
    touchChangedRows(before, fresh);
    const ids = touchesOf(fresh).ids;
    expect([...(ids.get("products") ?? [])].sort((a, b) => a - b)).toEqual([-2, 2, 3]);
    expect([...(ids.get("transactions") ?? [])]).toEqual([11]);
    expect(ids.has("discounts")).toBe(false);
  });

  it("leave the device holding exactly the downloaded rows once written", async () => {
    const key = "store:u1:s1";
    await putSnapshot(key, structuredClone(before));
    await changeSnapshot(key, (stored) => {
      const fresh = { ...stored, ...structuredClone(after), queue: stored.queue };
      touchChangedRows(stored, fresh);
      return fresh;
    });
    expect((await readDeviceSnapshot(key))?.rows).toEqual(after.rows);
  });
});
