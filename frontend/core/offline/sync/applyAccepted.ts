import type { ChangeEntry, Row, StoreSnapshot } from "../records";
import { touchRow } from "../touchedRows";
import { workingCopy } from "../workingCopy";
import { isJsonObject } from "./jsonObject";

// What the service's acceptance of the queue's head does to the snapshot on the device.

/** A copy of `value` with its `product_id` renamed, or null when it names another product. */
function renamedProduct<T>(value: T, localId: number, realId: number): T | null {
  return isJsonObject(value) && value.product_id === localId
    ? { ...value, product_id: realId }
    : null;
}

/** A copy of the items with the product renamed, or null when none names it. */
function renamedItems(items: unknown, localId: number, realId: number): unknown[] | null {
  if (!Array.isArray(items)) return null;
  let changed = false;
  const renamed = items.map((item: unknown) => {
    const copy = renamedProduct(item, localId, realId);
    changed ||= copy !== null;
    return copy ?? item;
  });
  return changed ? renamed : null;
}

function renameProductIdInPlace(value: unknown, localId: number, realId: number): void {
  if (isJsonObject(value) && value.product_id === localId) value.product_id = realId;
}

function renameItemsInPlace(items: unknown, localId: number, realId: number): void {
  if (!Array.isArray(items)) return;
  for (const item of items) renameProductIdInPlace(item, localId, realId);
}

function renameId(value: unknown, localId: number, realId: number): void {
  if (isJsonObject(value) && value.id === localId) value.id = realId;
}

/**
 * Gives a product created on the device its real id wherever another record names it. Rows
 * are replaced by renamed copies; the queue is the snapshot's own copy.
 */
function renameProductReferences(snapshot: StoreSnapshot, localId: number, realId: number): void {
  const { discounts, transactions } = snapshot.rows;
  discounts.forEach((discount, at) => {
    const renamed = renamedProduct(discount, localId, realId);
    if (!renamed) return;
    discounts[at] = renamed;
    touchRow(snapshot, "discounts", renamed.id);
  });
  transactions.forEach((sale, at) => {
    const items = renamedItems(sale.items, localId, realId);
    if (!items) return;
    transactions[at] = { ...sale, items };
    touchRow(snapshot, "transactions", sale.id);
  });
  for (const entry of snapshot.queue) {
    for (const part of [entry.body, entry.before, entry.result]) {
      renameProductIdInPlace(part, localId, realId);
      if (isJsonObject(part)) renameItemsInPlace(part.items, localId, realId);
    }
    const receipt = isJsonObject(entry.body) ? entry.body.offline_receipt : undefined;
    if (isJsonObject(receipt)) renameItemsInPlace(receipt.items, localId, realId);
  }
}

/**
 * Takes the accepted entry off the queue and gives the row it created its real id in the rows
 * and in every later change of the snapshot. `row` is the service's stored row, or null for a
 * deletion. Returns the changed snapshot (a copy; rows it changes are new objects).
 */
export function applyAccepted(
  current: StoreSnapshot,
  entry: ChangeEntry,
  row: Row | null,
  now: Date = new Date(),
): StoreSnapshot {
  const snapshot = workingCopy(current);
  const { resource, localId } = entry;
  const realId = row ? row.id : localId;
  let accepted = row ? structuredClone(row) : null;
  if (resource === "transactions" && accepted) {
    accepted = { ...accepted, sync_status: "synced" };
    snapshot.completed[entry.key] = { request: structuredClone(entry.body), result: accepted };
  }
  snapshot.queue = snapshot.queue.filter((queued) => queued.key !== entry.key);
  if (realId !== localId) {
    const rows = snapshot.rows[resource];
    rows.forEach((stored, at) => {
      if (stored.id !== localId) return;
      rows[at] = { ...stored, id: realId };
      touchRow(snapshot, resource, localId);
      touchRow(snapshot, resource, realId);
    });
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
    if (at >= 0) {
      rows[at] = structuredClone(accepted);
      touchRow(snapshot, resource, realId);
    }
  }
  snapshot.lastSync = now.toISOString();
  return snapshot;
}
