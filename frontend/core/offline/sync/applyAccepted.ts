import type { ChangeEntry, Row, StoreSnapshot } from "../records";
import { isJsonObject } from "./jsonObject";

// What the service's acceptance of the queue's head does to the snapshot on the device.

function renameProductId(value: unknown, localId: number, realId: number): void {
  if (isJsonObject(value) && value.product_id === localId) value.product_id = realId;
}

function renameItems(items: unknown, localId: number, realId: number): void {
  if (!Array.isArray(items)) return;
  for (const item of items) renameProductId(item, localId, realId);
}

function renameId(value: unknown, localId: number, realId: number): void {
  if (isJsonObject(value) && value.id === localId) value.id = realId;
}

/** Gives a product created on the device its real id wherever another record names it. */
function renameProductReferences(snapshot: StoreSnapshot, localId: number, realId: number): void {
  for (const discount of snapshot.rows.discounts) renameProductId(discount, localId, realId);
  for (const sale of snapshot.rows.transactions) renameItems(sale.items, localId, realId);
  for (const entry of snapshot.queue) {
    for (const part of [entry.body, entry.before, entry.result]) {
      renameProductId(part, localId, realId);
      if (isJsonObject(part)) renameItems(part.items, localId, realId);
    }
    const receipt = isJsonObject(entry.body) ? entry.body.offline_receipt : undefined;
    if (isJsonObject(receipt)) renameItems(receipt.items, localId, realId);
  }
}

/**
 * Takes the accepted entry off the queue and gives the row it created its real id in the rows
 * and in every later change of the snapshot. `row` is the service's stored row, or null for a
 * deletion. Returns the changed snapshot (a copy).
 */
export function applyAccepted(
  current: StoreSnapshot,
  entry: ChangeEntry,
  row: Row | null,
  now: Date = new Date(),
): StoreSnapshot {
  const snapshot = structuredClone(current);
  const { resource, localId } = entry;
  const realId = row ? row.id : localId;
  let accepted = row ? structuredClone(row) : null;

  if (resource === "transactions" && accepted) {
    accepted = { ...accepted, sync_status: "synced" };
    snapshot.completed[entry.key] = { request: structuredClone(entry.body), result: accepted };
  }

  snapshot.queue = snapshot.queue.filter((queued) => queued.key !== entry.key);

  if (realId !== localId) {
    for (const stored of snapshot.rows[resource]) renameId(stored, localId, realId);
    for (const queued of snapshot.queue) {
      if (queued.resource !== resource || queued.localId !== localId) continue;
      queued.localId = realId;
      renameId(queued.result, localId, realId);
      renameId(queued.before, localId, realId);
    }
    if (resource === "products") renameProductReferences(snapshot, localId, realId);
  }

  const stillQueued = snapshot.queue.some(
    (queued) => queued.resource === resource && queued.localId === realId,
  );
  if (accepted && !stillQueued && resource !== "products") {
    const rows = snapshot.rows[resource];
    const at = rows.findIndex((stored) => stored.id === realId);
    if (at >= 0) rows[at] = structuredClone(accepted);
  }

  snapshot.lastSync = now.toISOString();
  return snapshot;
}
