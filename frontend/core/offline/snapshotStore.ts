import { inTransaction, onFactoryChange, STORAGE_FAILED, STORAGE_UNAVAILABLE } from "./deviceStore";
import { COMPLETED, QUEUE, ROWS, STORES } from "./deviceSchema";
import { defaultSnapshot, type ResourceName, type Row, type StoreSnapshot } from "./records";
import {
  completedKey,
  counters,
  queueKey,
  readCounters,
  readWholeSnapshot,
  rowKey,
  SNAPSHOT_STORES,
  writeWholeSnapshot,
  type StoredSnapshot,
} from "./snapshotLayout";
import { touchesOf, type TouchedRows } from "./touchedRows";

// The open store's snapshot, kept in memory by the page and checked against the device's
// counters on every use: another window's change raises the stored version and makes this
// page read the store again. A change is worked out on a draft in memory and written back as
// the records it changed, in one transaction; the copy in memory is replaced only once that
// transaction completed.

interface Kept extends StoredSnapshot {
  key: string;
  /** Each queued change as JSON text, as stored, by its key. */
  queueTexts: Map<string, string>;
}

let kept: Kept | null = null;
onFactoryChange(() => {
  kept = null;
});

/** Another window changed the store between this page's read and its write. */
class StaleSnapshot extends Error {}
const ATTEMPTS = 3;

function keep(key: string, stored: StoredSnapshot): Kept {
  const queueTexts = new Map(
    stored.snapshot.queue.map((entry) => [entry.key, JSON.stringify(entry)]),
  );
  kept = { ...stored, key, queueTexts };
  return kept;
}

async function load(key: string): Promise<Kept | null> {
  const mine = kept?.key === key ? kept : null;
  const found = await inTransaction<StoredSnapshot | null | "kept">(
    SNAPSHOT_STORES,
    "readonly",
    (transaction, finish) => {
      readCounters(transaction, key, (stored) => {
        if (!stored) finish(null);
        else if (mine && stored.version === mine.version) finish("kept");
        else readWholeSnapshot(transaction, key, finish);
      });
    },
    STORAGE_UNAVAILABLE,
  );
  if (found === "kept") return mine;
  if (found === null) return null;
  // A change this page made meanwhile is newer than what it read before that change.
  if (kept?.key === key && kept.version >= found.version) return kept;
  return keep(key, found);
}

/**
 * The store's snapshot as stored, or undefined when there is none. It is the copy the page
 * keeps: read it, never change it.
 */
export async function readSnapshot(key: string): Promise<StoreSnapshot | undefined> {
  return (await load(key))?.snapshot;
}

/** The store's snapshot read from the device itself, past the copy the page keeps. */
export function readDeviceSnapshot(key: string): Promise<StoreSnapshot | undefined> {
  return inTransaction<StoredSnapshot | null>(
    SNAPSHOT_STORES,
    "readonly",
    (transaction, finish) => readWholeSnapshot(transaction, key, finish),
    STORAGE_UNAVAILABLE,
  ).then((stored) => stored?.snapshot);
}

function writeRows(
  transaction: IDBTransaction,
  key: string,
  snapshot: StoreSnapshot,
  touched: TouchedRows,
): void {
  const store = transaction.objectStore(ROWS);
  for (const [resource, ids] of touched.ids) {
    const rows: readonly Row[] = snapshot.rows[resource as ResourceName];
    const byId = ids.size > 4 ? new Map(rows.map((row) => [row.id, row])) : null;
    for (const id of ids) {
      const row = byId ? byId.get(id) : rows.find((candidate) => candidate.id === id);
      if (row) store.put(row, rowKey(key, resource, id));
      else store.delete(rowKey(key, resource, id));
    }
  }
}

function writeQueue(
  transaction: IDBTransaction,
  base: Kept,
  next: StoredSnapshot,
): Map<string, string> {
  const store = transaction.objectStore(QUEUE);
  const texts = new Map<string, string>();
  for (const entry of next.snapshot.queue) {
    const text = JSON.stringify(entry);
    texts.set(entry.key, text);
    let sequence = next.sequences.get(entry.key);
    if (sequence === undefined) {
      sequence = next.nextSequence;
      next.nextSequence += 1;
      next.sequences.set(entry.key, sequence);
    }
    if (base.queueTexts.get(entry.key) !== text) store.put(entry, queueKey(base.key, sequence));
  }
  for (const [entryKey, sequence] of base.sequences) {
    if (texts.has(entryKey)) continue;
    store.delete(queueKey(base.key, sequence));
    next.sequences.delete(entryKey);
  }
  return texts;
}

function writeCompleted(
  transaction: IDBTransaction,
  key: string,
  base: StoreSnapshot,
  next: StoreSnapshot,
) {
  const store = transaction.objectStore(COMPLETED);
  for (const [idempotencyKey, sale] of Object.entries(next.completed)) {
    if (base.completed[idempotencyKey] !== sale) store.put(sale, completedKey(key, idempotencyKey));
  }
  for (const idempotencyKey of Object.keys(base.completed)) {
    if (!Object.hasOwn(next.completed, idempotencyKey)) {
      store.delete(completedKey(key, idempotencyKey));
    }
  }
}

function emptyKept(key: string): Kept {
  return {
    key,
    snapshot: defaultSnapshot(),
    version: 0,
    sequences: new Map(),
    nextSequence: 0,
    queueTexts: new Map(),
  };
}

async function changeOnce(
  key: string,
  change: (draft: StoreSnapshot) => StoreSnapshot,
  durability: IDBTransactionDurability,
): Promise<StoreSnapshot> {
  const base = (await load(key)) ?? emptyKept(key);
  // The change works on the kept lists themselves, so its cost does not grow with them; a
  // failed change drops what the page keeps (below), which is then read again from the device.
  const snapshot = change({
    ...base.snapshot,
    rows: { ...base.snapshot.rows },
    queue: structuredClone(base.snapshot.queue),
    completed: { ...base.snapshot.completed },
  });
  const touched = touchesOf(snapshot);
  const next: StoredSnapshot = {
    snapshot,
    version: base.version + 1,
    sequences: new Map(base.sequences),
    nextSequence: base.nextSequence,
  };
  const written = await inTransaction<Kept>(
    SNAPSHOT_STORES,
    "readwrite",
    (transaction, finish, guard) => {
      readCounters(
        transaction,
        key,
        guard((stored) => {
          if ((stored?.version ?? 0) !== base.version) throw new StaleSnapshot();
          writeRows(transaction, key, snapshot, touched);
          const queueTexts = writeQueue(transaction, base, next);
          writeCompleted(transaction, key, base.snapshot, snapshot);
          transaction.objectStore(STORES).put(counters(next), key);
          finish({ ...next, key, queueTexts });
        }),
      );
    },
    STORAGE_FAILED,
    durability,
  );
  kept = written;
  return snapshot;
}

/**
 * Changes the store's snapshot: `change` gets the kept snapshot with its own queue and map of
 * accepted sales, but the kept lists of rows, which it may change in place; it replaces rows
 * (never edits one) and names those it put, replaced or removed with `touchRow`. What changed
 * is stored in one transaction. When `change` throws, nothing is stored, its error is passed
 * on and the page reads the store again from the device. A change the service already holds
 * whole may be stored with "relaxed" `durability`: lost to a power cut, it comes down again.
 */
export async function changeSnapshot(
  key: string,
  change: (draft: StoreSnapshot) => StoreSnapshot,
  durability: IDBTransactionDurability = "default",
): Promise<StoreSnapshot> {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await changeOnce(key, change, durability);
    } catch (error) {
      // What the page keeps may be part of a failed change; the device's copy is the truth.
      kept = null;
      if (!(error instanceof StaleSnapshot) || attempt === ATTEMPTS) {
        throw error instanceof StaleSnapshot
          ? new Error("The store kept changing meanwhile")
          : error;
      }
    }
  }
}

/** Stores `snapshot` as the store's whole snapshot. */
export async function putSnapshot(key: string, snapshot: StoreSnapshot): Promise<void> {
  kept = null;
  await inTransaction<null>(SNAPSHOT_STORES, "readwrite", (transaction, finish, guard) => {
    readCounters(
      transaction,
      key,
      guard((stored) => {
        writeWholeSnapshot(transaction, key, snapshot, (stored?.version ?? 0) + 1);
        finish(null);
      }),
    );
  });
}
