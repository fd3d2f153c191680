// The device's IndexedDB database. A store's snapshot is kept as one record per row, queued
// change and accepted sale, beside a small record of the store's counters, so a change writes
// only what it changes; account records stay whole. One connection per page is kept open
// (another window's version change closes it), and every read-modify-write is one transaction,
// so a kill at any moment leaves either the old or the new state.

import { openDatabaseOf, STORAGE_FAILED, STORAGE_UNAVAILABLE, RECORDS } from "./deviceSchema";
import { migrateFromV1 } from "./legacyMigration";

export {
  COMPLETED,
  DATABASE_NAME,
  QUEUE,
  RECORDS,
  ROWS,
  STORAGE_BLOCKED,
  STORAGE_FAILED,
  STORAGE_UNAVAILABLE,
  STORES,
} from "./deviceSchema";

interface OpenConnection {
  factory: IDBFactory;
  database: Promise<IDBDatabase>;
}

let connection: OpenConnection | null = null;
const factoryListeners = new Set<() => void>();

/** Called whenever the page's IndexedDB factory is another one than before (tests swap it). */
export function onFactoryChange(listener: () => void): void {
  factoryListeners.add(listener);
}

async function connect(factory: IDBFactory): Promise<IDBDatabase> {
  await migrateFromV1(factory);
  const database = await openDatabaseOf(factory);
  const forget = () => {
    if (connection?.factory === factory) connection = null;
  };
  // A later version opened by another window must not wait for this one.
  database.onversionchange = () => {
    database.close();
    forget();
  };
  database.onclose = forget;
  return database;
}

/** The page's open connection to the device database. */
export function database(): Promise<IDBDatabase> {
  const factory = globalThis.indexedDB;
  if (connection?.factory !== factory) {
    if (connection) for (const listener of factoryListeners) listener();
    const opening = connect(factory);
    connection = { factory, database: opening };
    opening.catch(() => {
      if (connection?.database === opening) connection = null;
    });
  }
  return connection.database;
}

/** Wraps a request callback so that a throw in it aborts the transaction with that error. */
export type Guard = <A extends unknown[]>(step: (...args: A) => void) => (...args: A) => void;

/**
 * Runs `work` on one transaction over `stores` and resolves, once the transaction completed,
 * with the value `work` handed to `finish`. A throw in `work` or in a guarded callback aborts
 * the transaction and is passed on; any other abort fails with `failure`. A "relaxed"
 * `durability` lets the engine report completion before the data reached the disk.
 */
export async function inTransaction<T>(
  stores: readonly string[],
  mode: IDBTransactionMode,
  work: (transaction: IDBTransaction, finish: (value: T) => void, guard: Guard) => void,
  failure: string = STORAGE_FAILED,
  durability: IDBTransactionDurability = "default",
): Promise<T> {
  const opened = await database();
  return new Promise<T>((resolve, reject) => {
    let transaction: IDBTransaction;
    try {
      transaction = opened.transaction(stores as string[], mode, { durability });
    } catch {
      reject(new Error(STORAGE_UNAVAILABLE));
      return;
    }
    let workError: unknown = null;
    let value: T;
    const fail = (error: unknown) => {
      workError ??= error;
      try {
        transaction.abort();
      } catch {
        // Already finished or aborting.
      }
    };
    const guard: Guard =
      (step) =>
      (...args) => {
        try {
          step(...args);
        } catch (error) {
          fail(error);
        }
      };
    transaction.oncomplete = () => resolve(value);
    transaction.onabort = () => reject(workError ?? new Error(failure));
    guard(() =>
      work(
        transaction,
        (result) => {
          value = result;
        },
        guard,
      ),
    )();
  });
}

/** The account record stored under the key, or undefined. */
export function readRecord<T>(key: string): Promise<T | undefined> {
  return inTransaction<T | undefined>(
    [RECORDS],
    "readonly",
    (transaction, finish) => {
      const request = transaction.objectStore(RECORDS).get(key);
      request.onsuccess = () => finish(request.result as T | undefined);
    },
    STORAGE_UNAVAILABLE,
  );
}

/**
 * Reads the record (or the default), passes it to `change` and stores what it returns, all in
 * one transaction. `change` runs synchronously inside the transaction; when it throws, nothing
 * is stored and its error is passed on.
 */
export function updateRecord<T>(
  key: string,
  makeDefault: () => T,
  change: (record: T) => T,
): Promise<T> {
  return inTransaction<T>([RECORDS], "readwrite", (transaction, finish, guard) => {
    const store = transaction.objectStore(RECORDS);
    const request = store.get(key);
    request.onsuccess = guard(() => {
      const current = request.result === undefined ? makeDefault() : (request.result as T);
      const stored = change(current);
      finish(stored);
      try {
        store.put(stored, key);
      } catch {
        throw new Error(STORAGE_FAILED);
      }
    });
  });
}
