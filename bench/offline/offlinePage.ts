// Runs in the page (headless Chromium, or the desktop host's own page): the device's local sale
// write over a store of a given history against the floor of one bare IndexedDB transaction
// that puts one sale record and one product record, alternating round by round, and the local
// page answer; and the first download of a store's snapshot from the real service.
import { isNativeHost } from "../../frontend/core/environment/isNativeHost";
import { apiUrl } from "../../frontend/core/http/apiUrl";
import { DATABASE_NAME, ROWS } from "../../frontend/core/offline/deviceStore";
import { answerLocally } from "../../frontend/core/offline/answerLocally";
import { setConnected } from "../../frontend/core/offline/offlineStatus";
import {
  defaultSnapshot,
  RESOURCES,
  storeSnapshotKey,
  type Row,
  type StoreSnapshot,
} from "../../frontend/core/offline/records";
import {
  putSnapshot,
  readDeviceSnapshot,
} from "../../frontend/core/offline/snapshotStore";
import {
  openOfflineAccount,
  switchOfflineStore,
} from "../../frontend/core/offline/storeStatus";
import { downloadSnapshot } from "../../frontend/core/offline/sync/downloadSnapshot";
import { writeLocally } from "../../frontend/core/offline/writeLocally";
import {
  SAVED_ACCOUNTS_KEY,
  SESSION_TOKEN_KEY,
} from "../../frontend/core/session/tokenStore";

const USER = "bench-user";
const STORE = "bench-store";
const KEY = storeSnapshotKey(USER, STORE);

function makeSnapshot(products: number, sales: number): StoreSnapshot {
  const snapshot = defaultSnapshot();
  for (let id = 1; id <= products; id += 1) {
    snapshot.rows.products.push({
      id,
      name: `Produk ${id}`,
      description: `keterangan ${id % 97}`,
      price: 1000 + (id % 50) * 500,
      cogs: 700 + (id % 50) * 300,
      stock: 1_000_000,
      bundle_quantity: id % 5 === 0 ? 3 : null,
      bundle_price: id % 5 === 0 ? 900 : null,
      photo_url: null,
      variations: [],
    });
  }
  const start = Date.parse("2026-01-01T00:00:00Z");
  for (let id = 1; id <= sales; id += 1) {
    const items: Row[] = [1, 2].map((line) => ({
      id: id * 10 + line,
      product_id: ((id * line) % products) + 1,
      product_variation_id: null,
      quantity: line,
      price: 1500,
      transaction_id: id,
      product_name: `Produk ${((id * line) % products) + 1}`,
    }));
    snapshot.rows.transactions.push({
      id,
      total_amount: 4500,
      profit: 1500,
      discount: null,
      created_at: new Date(start + id * 600_000).toISOString(),
      payment_method: "cash",
      voided_at: null,
      void_reason: null,
      items,
    });
  }
  snapshot.readyAt = new Date().toISOString();
  return snapshot;
}

function openBare(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE_NAME);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** The floor of a sale: one transaction putting one sale record and one product record. */
function barePut(database: IDBDatabase, sale: Row, product: Row): Promise<void> {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(ROWS, "readwrite");
    const rows = transaction.objectStore(ROWS);
    rows.put(sale, [KEY, "transactions", sale.id]);
    rows.put(product, [KEY, "products", product.id]);
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
  });
}

async function timed(work: () => Promise<unknown>): Promise<number> {
  const started = performance.now();
  await work();
  return performance.now() - started;
}

interface Account {
  id: string;
  email: string;
  name: string;
  token: string;
}

/** Signs the account in on the device the way the host's session does. */
function signInOnDevice(account: Account) {
  // A browser page stands in for the host; the host's own page already says it is one.
  if (!isNativeHost())
    (window as unknown as { __TAVELO_NATIVE__: boolean }).__TAVELO_NATIVE__ =
      true;
  localStorage.setItem(SAVED_ACCOUNTS_KEY, JSON.stringify([account]));
  localStorage.setItem(SESSION_TOKEN_KEY, account.token);
}

export async function runOfflineBench(
  products: number,
  sales: number,
  rounds: number,
) {
  signInOnDevice({
    id: USER,
    email: "bench@toko.test",
    name: "Bench",
    token: "bench-token",
  });
  const snapshot = makeSnapshot(products, sales);
  await putSnapshot(KEY, snapshot);
  await openOfflineAccount(USER);
  await switchOfflineStore(STORE);
  setConnected(false);
  const database = await openBare();
  const pageUrl = apiUrl("/transactions/page?offset=0&limit=25&search=12");
  // The first answer reads the store into the page's memory; the rounds measure what follows.
  const page = await (await answerLocally(pageUrl)).json();
  if (page.data.length !== 25)
    throw new Error(`page holds ${page.data.length} rows`);
  const floorSale = structuredClone(snapshot.rows.transactions[0] as Row);
  const floorProduct = structuredClone(snapshot.rows.products[0] as Row);

  const write: number[] = [];
  const writeFloor: number[] = [];
  const answer: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    floorProduct.stock = 1_000_000 - round;
    writeFloor.push(await timed(() => barePut(database, floorSale, floorProduct)));
    write.push(
      await timed(() =>
        writeLocally("transactions", "POST", undefined, {
          items: [{ product_id: (round % products) + 1, quantity: 2 }],
          payment_method: "cash",
        }),
      ),
    );
    answer.push(await timed(async () => (await answerLocally(pageUrl)).json()));
  }
  database.close();
  const stored = await readDeviceSnapshot(KEY);
  if (stored?.queue.length !== rounds)
    throw new Error(`the device queued ${stored?.queue.length} sales, not ${rounds}`);
  return { sales, write, writeFloor, answer };
}

/**
 * The client's first download of the store's snapshot from the service, `rounds` times, each
 * onto an emptied record; answers the times and the rows each download stored.
 */
export async function runDownloadBench(
  account: Account,
  storeId: string,
  rounds: number,
) {
  signInOnDevice(account);
  await openOfflineAccount(account.id);
  await switchOfflineStore(storeId);
  setConnected(true);
  const key = storeSnapshotKey(account.id, storeId);
  const times: number[] = [];
  const rows: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    await putSnapshot(key, defaultSnapshot());
    times.push(await timed(() => downloadSnapshot()));
    const stored = await readDeviceSnapshot(key);
    if (!stored?.readyAt) throw new Error("the download stored no snapshot");
    rows.push(
      RESOURCES.reduce(
        (sum, resource) => sum + stored.rows[resource].length,
        0,
      ),
    );
  }
  return { times, rows };
}

Object.assign(window, { runOfflineBench, runDownloadBench });
