import { COMPLETED, openDatabaseOf, QUEUE, RECORDS, ROWS, STORES } from "./deviceSchema";
import type { StoreSnapshot } from "./records";
import { writeWholeSnapshot } from "./snapshotLayout";

// Earlier versions kept each store's whole snapshot as one record of the database
// "tavelo.offline.v1". The first start of this version copies every record of it into the
// current database in one transaction, then deletes the old database. A kill before that
// transaction completed leaves the old database whole and the copy is made again at the next
// start; a kill after it leaves records that were already copied, which are skipped.

export const LEGACY_DATABASE_NAME = "tavelo.offline.v1";
const LEGACY_RECORDS = "records";
const MIGRATION_LOCK = "tavelo-data-migration";

const migrations = new WeakMap<IDBFactory, Promise<void>>();

/** The old database when it exists; never creates it. */
function openLegacy(factory: IDBFactory): Promise<IDBDatabase | null> {
  return new Promise((resolve, reject) => {
    const request = factory.open(LEGACY_DATABASE_NAME);
    request.onupgradeneeded = () => {
      // A database that did not exist: abort its creation.
      request.transaction?.abort();
    };
    request.onsuccess = () => {
      const database = request.result;
      if (database.objectStoreNames.contains(LEGACY_RECORDS)) resolve(database);
      else {
        database.close();
        resolve(null);
      }
    };
    request.onerror = (event) => {
      event.preventDefault();
      if (request.error?.name === "AbortError") resolve(null);
      else reject(request.error ?? new Error("The old offline database cannot be opened"));
    };
    request.onblocked = () =>
      reject(new Error("The old offline database is held by another window"));
  });
}

function readLegacy(database: IDBDatabase): Promise<[IDBValidKey[], unknown[]]> {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(LEGACY_RECORDS, "readonly");
    const store = transaction.objectStore(LEGACY_RECORDS);
    const keys = store.getAllKeys();
    const values = store.getAll();
    transaction.oncomplete = () => resolve([keys.result, values.result]);
    transaction.onabort = () =>
      reject(transaction.error ?? new Error("The old offline database cannot be read"));
  });
}

/** Copies the records the current database does not hold yet, in one transaction. */
function copyRecords(database: IDBDatabase, keys: IDBValidKey[], values: unknown[]): Promise<void> {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(
      [RECORDS, STORES, ROWS, QUEUE, COMPLETED],
      "readwrite",
    );
    keys.forEach((key, index) => {
      if (typeof key !== "string") return;
      const value = values[index];
      if (key.startsWith("account:")) {
        const present = transaction.objectStore(RECORDS).getKey(key);
        present.onsuccess = () => {
          if (present.result === undefined) transaction.objectStore(RECORDS).put(value, key);
        };
      } else if (key.startsWith("store:")) {
        const present = transaction.objectStore(STORES).getKey(key);
        present.onsuccess = () => {
          if (present.result === undefined)
            writeWholeSnapshot(transaction, key, value as StoreSnapshot, 1);
        };
      }
    });
    transaction.oncomplete = () => resolve();
    transaction.onabort = () =>
      reject(transaction.error ?? new Error("The offline data could not be copied"));
  });
}

function deleteLegacy(factory: IDBFactory): Promise<void> {
  return new Promise((resolve) => {
    const request = factory.deleteDatabase(LEGACY_DATABASE_NAME);
    // A window of an earlier version still holding it only delays the deletion.
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
}

async function migrate(factory: IDBFactory): Promise<void> {
  const legacy = await openLegacy(factory);
  if (!legacy) return;
  let keys: IDBValidKey[];
  let values: unknown[];
  try {
    [keys, values] = await readLegacy(legacy);
  } finally {
    legacy.close();
  }
  if (keys.length > 0) {
    const current = await openDatabaseOf(factory);
    try {
      await copyRecords(current, keys, values);
    } finally {
      current.close();
    }
  }
  await deleteLegacy(factory);
}

/** Moves the old database's records into the current one, once per page; all windows take turns. */
export function migrateFromV1(factory: IDBFactory): Promise<void> {
  const running = migrations.get(factory);
  if (running) return running;
  const locks = typeof navigator === "undefined" ? undefined : navigator.locks;
  const started = locks
    ? locks.request(MIGRATION_LOCK, () => migrate(factory)).then(() => undefined)
    : migrate(factory);
  migrations.set(factory, started);
  started.catch(() => migrations.delete(factory));
  return started;
}
