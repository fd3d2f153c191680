// The layout of the device database: which object stores it has and what each keeps.

export const DATABASE_NAME = "tavelo.offline.v2";
const DATABASE_VERSION = 1;

/** Account records, under "account:" + user id. */
export const RECORDS = "records";
/** Per store snapshot: its counters, under the snapshot key. */
export const STORES = "stores";
/** Per store snapshot: rows under [snapshot key, resource, id]. */
export const ROWS = "rows";
/** Per store snapshot: queued changes under [snapshot key, sequence number]. */
export const QUEUE = "queue";
/** Per store snapshot: accepted sales under [snapshot key, idempotency key]. */
export const COMPLETED = "completed";
const OBJECT_STORES = [RECORDS, STORES, ROWS, QUEUE, COMPLETED] as const;

export const STORAGE_UNAVAILABLE = "Penyimpanan lokal tidak tersedia. Data belum disimpan.";
export const STORAGE_BLOCKED = "Tutup jendela Tavelo lain untuk membuka penyimpanan lokal.";
export const STORAGE_FAILED = "Penyimpanan lokal penuh atau gagal. Data belum disimpan.";

/** Opens the database with its object stores (made on first open). */
export function openDatabaseOf(factory: IDBFactory): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.open(DATABASE_NAME, DATABASE_VERSION);
    } catch {
      reject(new Error(STORAGE_UNAVAILABLE));
      return;
    }
    request.onupgradeneeded = () => {
      for (const name of OBJECT_STORES) {
        if (!request.result.objectStoreNames.contains(name)) request.result.createObjectStore(name);
      }
    };
    request.onblocked = () => reject(new Error(STORAGE_BLOCKED));
    request.onerror = () => reject(new Error(STORAGE_UNAVAILABLE));
    request.onsuccess = () => resolve(request.result);
  });
}
