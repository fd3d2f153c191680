// The device's IndexedDB database. Every read and every read-modify-write is one transaction
// on a freshly opened connection, so a window never holds the database open between changes
// and a kill at any moment leaves either the old or the new record.

export const DATABASE_NAME = "tavelo.offline.v1";
const DATABASE_VERSION = 1;
const RECORDS = "records";

export const STORAGE_UNAVAILABLE = "Penyimpanan lokal tidak tersedia. Data belum disimpan.";
export const STORAGE_BLOCKED = "Tutup jendela Tavelo lain untuk membuka penyimpanan lokal.";
export const STORAGE_FAILED = "Penyimpanan lokal penuh atau gagal. Data belum disimpan.";

function openDatabase(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(DATABASE_NAME, DATABASE_VERSION);
    } catch {
      reject(new Error(STORAGE_UNAVAILABLE));
      return;
    }
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(RECORDS)) {
        request.result.createObjectStore(RECORDS);
      }
    };
    request.onblocked = () => reject(new Error(STORAGE_BLOCKED));
    request.onerror = () => reject(new Error(STORAGE_UNAVAILABLE));
    request.onsuccess = () => {
      const database = request.result;
      // A later version opened by another window must not wait for this one.
      database.onversionchange = () => database.close();
      resolve(database);
    };
  });
}

async function withDatabase<T>(work: (database: IDBDatabase) => Promise<T>): Promise<T> {
  const database = await openDatabase();
  try {
    return await work(database);
  } finally {
    database.close();
  }
}

/** The record stored under the key, or undefined. */
export function readRecord<T>(key: string): Promise<T | undefined> {
  return withDatabase(
    (database) =>
      new Promise<T | undefined>((resolve, reject) => {
        const transaction = database.transaction(RECORDS, "readonly");
        const request = transaction.objectStore(RECORDS).get(key);
        transaction.oncomplete = () => resolve(request.result as T | undefined);
        transaction.onabort = () =>
          reject(transaction.error ?? request.error ?? new Error(STORAGE_UNAVAILABLE));
      }),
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
  return withDatabase(
    (database) =>
      new Promise<T>((resolve, reject) => {
        const transaction = database.transaction(RECORDS, "readwrite");
        const store = transaction.objectStore(RECORDS);
        let changeError: unknown = null;
        let stored: T;
        const request = store.get(key);
        request.onsuccess = () => {
          try {
            const current = request.result === undefined ? makeDefault() : (request.result as T);
            stored = change(current);
          } catch (error) {
            changeError = error;
            transaction.abort();
            return;
          }
          try {
            store.put(stored, key);
          } catch {
            transaction.abort();
          }
        };
        transaction.oncomplete = () => resolve(stored);
        transaction.onabort = () => reject(changeError ?? new Error(STORAGE_FAILED));
      }),
  );
}
