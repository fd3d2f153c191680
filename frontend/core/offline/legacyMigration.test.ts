import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "../session/tokenStore";
import { shopRows } from "../../test/offlineShop";
import { LEGACY_DATABASE_NAME } from "./legacyMigration";
import { storeSnapshotKey, type StoreSnapshot } from "./records";

// A device that an earlier version used: one database "tavelo.offline.v1" whose store snapshot
// is one record. This version copies it over on its first start, and a start that dies while
// copying leaves the old database whole for the next one.

const USER = "user-1";
const STORE = "store-1";
const KEY = storeSnapshotKey(USER, STORE);

function legacySnapshot(): StoreSnapshot {
  const sale = {
    key: "sale-1",
    resource: "transactions" as const,
    method: "POST" as const,
    localId: -1,
    body: { items: [{ product_id: 4, quantity: 1 }], idempotency_key: "sale-1" },
    before: {},
    result: { id: -1, total_amount: 12000 },
  };
  const rows = shopRows();
  return {
    rows: { ...rows, transactions: [{ id: -1, total_amount: 12000 }, ...rows.transactions] },
    queue: [
      sale,
      {
        ...sale,
        key: "expense-1",
        resource: "expenses",
        localId: -2,
        body: { amount: 5 },
        result: { id: -2, amount: 5 },
      },
    ],
    nextId: -3,
    readyAt: "2026-12-01T00:00:00.000Z",
    lastSync: "2026-12-02T00:00:00.000Z",
    completed: { "done-1": { request: { items: [] }, result: { id: 100 } } },
  };
}

const account = { activeOrganization: STORE, forceOffline: true, cache: { "/organizations": [] } };

function request<T>(made: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    made.onsuccess = () => resolve(made.result);
    made.onerror = () => reject(made.error);
  });
}

/** Writes the database an earlier version left. */
async function writeLegacy(): Promise<void> {
  const opening = indexedDB.open(LEGACY_DATABASE_NAME, 1);
  opening.onupgradeneeded = () => opening.result.createObjectStore("records");
  const database = await request(opening);
  const transaction = database.transaction("records", "readwrite");
  transaction.objectStore("records").put(account, `account:${USER}`);
  transaction.objectStore("records").put(legacySnapshot(), KEY);
  await new Promise((resolve) => (transaction.oncomplete = resolve));
  database.close();
}

async function legacyDatabaseExists(): Promise<boolean> {
  const names = await indexedDB.databases();
  return names.some((database) => database.name === LEGACY_DATABASE_NAME);
}

/**
 * A start of the client on this device: a fresh page (its own modules, nothing in memory)
 * opening the signed-in account and its store.
 */
async function start() {
  vi.resetModules();
  const { setConnected } = await import("./offlineStatus");
  const { openOfflineAccount, switchOfflineStore } = await import("./storeStatus");
  const { readDeviceSnapshot } = await import("./snapshotStore");
  const { writeLocally } = await import("./writeLocally");
  setConnected(false);
  await openOfflineAccount(USER);
  await switchOfflineStore(STORE);
  return { readDeviceSnapshot, writeLocally };
}

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  window.localStorage.setItem(
    SAVED_ACCOUNTS_KEY,
    JSON.stringify([{ id: USER, email: "kasir@toko.test", name: "Kasir", token: "tok-1" }]),
  );
  window.localStorage.setItem(SESSION_TOKEN_KEY, "tok-1");
  await writeLegacy();
});
afterEach(() => vi.restoreAllMocks());

describe("the first start after an earlier version", () => {
  it("takes over the account, the snapshot, its queue and its accepted sales, then drops the old database", async () => {
    const { readDeviceSnapshot, writeLocally } = await start();
    const copied = await readDeviceSnapshot(KEY);
    const legacy = legacySnapshot();
    expect(copied?.queue).toEqual(legacy.queue);
    expect(copied?.completed).toEqual(legacy.completed);
    expect(copied?.rows.transactions.map((row) => row.id)).toEqual([-1, 100, 101, 102]);
    expect(copied?.rows.products).toEqual(legacy.rows.products);
    expect([copied?.nextId, copied?.readyAt, copied?.lastSync]).toEqual([
      -3,
      "2026-12-01T00:00:00.000Z",
      "2026-12-02T00:00:00.000Z",
    ]);
    expect(await legacyDatabaseExists()).toBe(false);
    // The account's offline mode came along; the next row made on the device gets -3.
    const response = await writeLocally("expenses", "POST", undefined, { amount: 7 });
    expect((await response.json()).id).toBe(-3);
  });

  it("loses nothing when it dies while copying: the next start copies it all", async () => {
    // A kill takes the copy's transaction down uncommitted; an abort leaves the same.
    const put = IDBObjectStore.prototype.put;
    let puts = 0;
    const dying = vi.spyOn(IDBObjectStore.prototype, "put").mockImplementation(function (
      this: IDBObjectStore,
      ...args: Parameters<IDBObjectStore["put"]>
    ) {
      puts += 1;
      if (puts === 6) this.transaction.abort();
      return put.apply(this, args);
    });
    await expect(start()).rejects.toThrow();
    dying.mockRestore();
    expect(await legacyDatabaseExists()).toBe(true);
    const { readDeviceSnapshot } = await start();
    expect((await readDeviceSnapshot(KEY))?.queue.map((entry) => entry.key)).toEqual([
      "sale-1",
      "expense-1",
    ]);
    expect(await legacyDatabaseExists()).toBe(false);
  });

  it("keeps what was copied and changed since when the old database outlived the copy", async () => {
    const first = await start();
    await first.writeLocally("expenses", "POST", undefined, { amount: 7 });
    // Died after the copy, before the old database was deleted.
    await writeLegacy();
    const { readDeviceSnapshot } = await start();
    expect((await readDeviceSnapshot(KEY))?.queue.map((entry) => entry.localId)).toEqual([
      -1, -2, -3,
    ]);
    expect(await legacyDatabaseExists()).toBe(false);
  });
});
