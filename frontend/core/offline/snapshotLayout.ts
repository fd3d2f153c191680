import { COMPLETED, QUEUE, ROWS, STORES } from "./deviceSchema";
import {
  defaultSnapshot,
  RESOURCES,
  type ChangeEntry,
  type CompletedSale,
  type ResourceName,
  type Row,
  type StoreSnapshot,
} from "./records";

// How one store's snapshot lies in the device database: a counters record under the snapshot
// key, and one record per row, per queued change and per accepted sale under array keys that
// start with the snapshot key, so one store's records form key ranges of their own.

export interface StoreCounters {
  nextId: number;
  readyAt: string | null;
  lastSync: string | null;
  /** Grows with every stored change, so a window sees when another one changed the store. */
  version: number;
  /** The sequence number the next queued change gets; the queue is ordered by it. */
  nextSequence: number;
}

/** A snapshot as stored, with the sequence number of each queued change by its key. */
export interface StoredSnapshot {
  snapshot: StoreSnapshot;
  version: number;
  sequences: Map<string, number>;
  nextSequence: number;
}

export const rowKey = (key: string, resource: ResourceName, id: number) => [key, resource, id];
export const queueKey = (key: string, sequence: number) => [key, sequence];
export const completedKey = (key: string, idempotencyKey: string) => [key, idempotencyKey];

const rowRange = (key: string, resource: ResourceName) =>
  IDBKeyRange.bound([key, resource, -Infinity], [key, resource, Infinity]);
const queueRange = (key: string) => IDBKeyRange.bound([key, -Infinity], [key, Infinity]);
// Array keys sort after every text, so [key, []] bounds all texts after the snapshot key.
const storeRange = (key: string) => IDBKeyRange.bound([key], [key, []]);

export const SNAPSHOT_STORES = [STORES, ROWS, QUEUE, COMPLETED] as const;

export function counters(stored: StoredSnapshot): StoreCounters {
  const { nextId, readyAt, lastSync } = stored.snapshot;
  return {
    nextId,
    readyAt,
    lastSync,
    version: stored.version,
    nextSequence: stored.nextSequence,
  };
}

/** Reads the counters of the snapshot; `done` gets undefined when the store has none. */
export function readCounters(
  transaction: IDBTransaction,
  key: string,
  done: (found: StoreCounters | undefined) => void,
): void {
  const request = transaction.objectStore(STORES).get(key);
  request.onsuccess = () => done(request.result as StoreCounters | undefined);
}

/** Reads the whole snapshot in the transaction; `done` gets null when the store has none. */
export function readWholeSnapshot(
  transaction: IDBTransaction,
  key: string,
  done: (stored: StoredSnapshot | null) => void,
): void {
  const snapshot = defaultSnapshot();
  let found: StoreCounters | undefined;
  readCounters(transaction, key, (value) => {
    found = value;
  });
  const rows = transaction.objectStore(ROWS);
  for (const resource of RESOURCES) {
    const request = rows.getAll(rowRange(key, resource));
    request.onsuccess = () => {
      snapshot.rows[resource] = request.result as Row[];
    };
  }
  const queue = transaction.objectStore(QUEUE);
  const entries = queue.getAll(queueRange(key));
  const entryKeys = queue.getAllKeys(queueRange(key));
  const completed = transaction.objectStore(COMPLETED);
  const sales = completed.getAll(storeRange(key));
  const saleKeys = completed.getAllKeys(storeRange(key));
  // Requests of one transaction succeed in the order they were made.
  saleKeys.onsuccess = () => {
    if (!found) {
      done(null);
      return;
    }
    snapshot.queue = entries.result as ChangeEntry[];
    const sequences = new Map<string, number>();
    (entryKeys.result as [string, number][]).forEach(([, sequence], index) => {
      sequences.set((snapshot.queue[index] as ChangeEntry).key, sequence);
    });
    (saleKeys.result as [string, string][]).forEach(([, idempotencyKey], index) => {
      snapshot.completed[idempotencyKey] = (sales.result as CompletedSale[])[
        index
      ] as CompletedSale;
    });
    snapshot.nextId = found.nextId;
    snapshot.readyAt = found.readyAt;
    snapshot.lastSync = found.lastSync;
    done({ snapshot, version: found.version, sequences, nextSequence: found.nextSequence });
  };
}

/** Replaces everything the store holds with `snapshot`, queue numbered from 0. */
export function writeWholeSnapshot(
  transaction: IDBTransaction,
  key: string,
  snapshot: StoreSnapshot,
  version: number,
): StoredSnapshot {
  for (const name of [ROWS, QUEUE, COMPLETED])
    transaction.objectStore(name).delete(storeRange(key));
  const rows = transaction.objectStore(ROWS);
  for (const resource of RESOURCES) {
    for (const row of snapshot.rows[resource]) rows.put(row, rowKey(key, resource, row.id));
  }
  const queue = transaction.objectStore(QUEUE);
  const sequences = new Map<string, number>();
  (snapshot.queue ?? []).forEach((entry, sequence) => {
    queue.put(entry, queueKey(key, sequence));
    sequences.set(entry.key, sequence);
  });
  const completed = transaction.objectStore(COMPLETED);
  for (const [idempotencyKey, sale] of Object.entries(snapshot.completed ?? {})) {
    completed.put(sale, completedKey(key, idempotencyKey));
  }
  const stored = { snapshot, version, sequences, nextSequence: (snapshot.queue ?? []).length };
  transaction.objectStore(STORES).put(counters(stored), key);
  return stored;
}
