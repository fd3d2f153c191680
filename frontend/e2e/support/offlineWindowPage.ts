// One window of the client on a device, as a page of its own: its own offline layer in its own
// memory, sharing the device database and the named locks with every other window of the
// origin. Runs in headless Chromium, bundled by the test.
import { setConnected } from "../../core/offline/offlineStatus";
import { defaultSnapshot, storeSnapshotKey, type Row } from "../../core/offline/records";
import { putSnapshot, readDeviceSnapshot } from "../../core/offline/snapshotStore";
import { openOfflineAccount, switchOfflineStore } from "../../core/offline/storeStatus";
import { writeLocally } from "../../core/offline/writeLocally";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "../../core/session/tokenStore";

const USER = "user-1";
const STORE = "store-1";
const KEY = storeSnapshotKey(USER, STORE);

/** Stores a downloaded store with one product in stock. */
async function seed(product: Row): Promise<void> {
  await putSnapshot(KEY, {
    ...defaultSnapshot(),
    rows: { ...defaultSnapshot().rows, products: [product] },
    readyAt: "2026-12-01T00:00:00.000Z",
  });
}

/** Opens the signed-in account's store in this window, offline. */
async function open(): Promise<void> {
  (window as unknown as { __TAVELO_NATIVE__: boolean }).__TAVELO_NATIVE__ = true;
  localStorage.setItem(
    SAVED_ACCOUNTS_KEY,
    JSON.stringify([{ id: USER, email: "kasir@toko.test", name: "Kasir", token: "tok-1" }]),
  );
  localStorage.setItem(SESSION_TOKEN_KEY, "tok-1");
  setConnected(false);
  await openOfflineAccount(USER);
  await switchOfflineStore(STORE);
}

/** Sells one piece of the product under each key, one after another; answers the sales' ids. */
async function sell(productId: number, keys: string[]): Promise<number[]> {
  const ids: number[] = [];
  for (const key of keys) {
    const response = await writeLocally("transactions", "POST", undefined, {
      items: [{ product_id: productId, quantity: 1 }],
      payment_method: "cash",
      idempotency_key: key,
      created_at: "2026-12-18T08:00:00.000Z",
    });
    ids.push(((await response.json()) as Row).id);
  }
  return ids;
}

async function stored() {
  const snapshot = await readDeviceSnapshot(KEY);
  return {
    queue: snapshot?.queue.map((entry) => [entry.key, entry.localId]) ?? [],
    sales: snapshot?.rows.transactions.map((row) => row.id) ?? [],
    stock: snapshot?.rows.products.map((row) => row.stock) ?? [],
    nextId: snapshot?.nextId,
  };
}

Object.assign(window, { offlineWindow: { seed, open, sell, stored } });
