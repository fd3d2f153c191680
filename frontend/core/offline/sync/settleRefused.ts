import type { ChangeConflict, ChangeEntry, ResourceName, Row, StoreSnapshot } from "../records";
import { touchRow } from "../touchedRows";
import { workingCopy } from "../workingCopy";
import { isJsonObject } from "./jsonObject";

// A change the service refused because its row changed there meanwhile would hold the queue
// forever: a download needs an empty queue. The user settles it on the device instead, by
// dropping it (the row takes the service's version) or by redoing it over the service's row.

export const REFUSAL_GONE = "Perubahan ini sudah tidak menunggu keputusan.";
export const ROW_GONE_ON_SERVICE =
  "Data sudah dihapus di server. Perubahan ini hanya dapat dibuang.";

function refusedHead(snapshot: StoreSnapshot, key: string): [ChangeEntry, ChangeConflict] {
  const head = snapshot.queue[0];
  if (!head || head.key !== key || !head.conflict) throw new Error(REFUSAL_GONE);
  return [head, head.conflict];
}

/** Lowers the stock a queued sale takes from the product, never below 0, as the service does. */
function takeSoldStock(product: Row, items: unknown): void {
  if (!Array.isArray(items)) return;
  for (const item of items) {
    if (!isJsonObject(item) || item.product_id !== product.id) continue;
    const variationId = item.product_variation_id ?? null;
    const variations = Array.isArray(product.variations) ? (product.variations as unknown[]) : [];
    const holder =
      variationId === null
        ? product
        : variations.find((variation) => isJsonObject(variation) && variation.id === variationId);
    const quantity = typeof item.quantity === "number" ? item.quantity : 0;
    if (isJsonObject(holder) && typeof holder.stock === "number") {
      holder.stock = Math.max(0, holder.stock - quantity);
    }
  }
}

/**
 * Makes the device's row the service's row with every change still queued for it replayed
 * over it in order, so the device shows what the service will hold once the queue is sent.
 */
function settleRow(
  snapshot: StoreSnapshot,
  resource: ResourceName,
  id: number,
  current: Row | null,
): void {
  let row = current ? structuredClone(current) : null;
  for (const entry of snapshot.queue) {
    if (entry.resource === resource && entry.localId === id) {
      if (entry.method === "DELETE") row = null;
      else if (row) row = { ...row, ...structuredClone(entry.body), id };
    } else if (row && resource === "products" && entry.resource === "transactions") {
      takeSoldStock(row, entry.result.items);
    }
  }
  const rows = snapshot.rows[resource];
  const at = rows.findIndex((stored) => stored.id === id);
  touchRow(snapshot, resource, id);
  if (!row) {
    if (at >= 0) rows.splice(at, 1);
  } else if (at >= 0) {
    rows[at] = row;
  } else {
    rows.unshift(row);
  }
}

/** Takes the refused change at the head of the queue away; its row keeps the service's version. */
export function dropRefused(current: StoreSnapshot, key: string): StoreSnapshot {
  const snapshot = workingCopy(current);
  const [refused, conflict] = refusedHead(snapshot, key);
  snapshot.queue.shift();
  settleRow(snapshot, refused.resource, refused.localId, conflict.current);
  return snapshot;
}

/**
 * Keeps the refused change at the head of the queue, now made over the service's row: its
 * `before` holds the service's values, so the next synchronisation sends it again.
 */
export function redoRefused(current: StoreSnapshot, key: string): StoreSnapshot {
  const snapshot = workingCopy(current);
  const [refused, conflict] = refusedHead(snapshot, key);
  const row = conflict.current;
  if (!row) throw new Error(ROW_GONE_ON_SERVICE);
  if (refused.method === "DELETE") {
    refused.before = structuredClone(row);
    refused.result = structuredClone(row);
  } else {
    const before: Record<string, unknown> = {};
    for (const member of Object.keys(refused.before)) before[member] = row[member] ?? null;
    refused.before = before;
    refused.result = { ...structuredClone(row), ...structuredClone(refused.body), id: row.id };
  }
  delete refused.error;
  delete refused.conflict;
  settleRow(snapshot, refused.resource, refused.localId, row);
  return snapshot;
}
