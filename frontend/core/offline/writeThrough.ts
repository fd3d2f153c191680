import { apiUrl } from "../http/apiUrl";
import { networkFetch } from "./connection";
import { setOfflineStatus } from "./offlineStatus";
import type { ResourceName, Row, StoreSnapshot } from "./records";
import { leadingRowId, rowPath, type RequestTarget } from "./requestTarget";
import { changeSnapshot } from "./snapshotStore";
import { isContextCurrent, type StoreContext } from "./storeContext";
import { withStoreLock } from "./storeLock";
import { touchRow } from "./touchedRows";

// A write that went to the service directly (a void, a photo, a transaction edit, a variation's
// stock) is mirrored into a snapshot without queued changes, so local answers stay current.

export const REFRESH_BY_MANUAL_SYNC =
  "Perubahan berhasil disimpan. Gunakan Sync manual untuk memperbarui data offline.";

type Holder = Record<string, unknown>;

/**
 * The holder of the item's stock (its variation, else its product) in a copy of its product
 * that takes the product's place, since stored rows are shared with the copy in memory.
 */
function stockHolder(snapshot: StoreSnapshot, item: Holder): Holder | undefined {
  const products = snapshot.rows.products;
  const at = products.findIndex((row) => row.id === item.product_id);
  if (at < 0) return undefined;
  const product = structuredClone(products[at] as Row);
  products[at] = product;
  touchRow(snapshot, "products", product.id);
  if (item.product_variation_id === undefined || item.product_variation_id === null) {
    return product;
  }
  const variations = (product.variations as Holder[] | undefined) ?? [];
  return variations.find((variation) => variation.id === item.product_variation_id);
}

function moveStock(snapshot: StoreSnapshot, sale: Row, direction: 1 | -1): void {
  if (sale.voided_at) return;
  for (const item of (sale.items as Holder[] | undefined) ?? []) {
    const holder = stockHolder(snapshot, item);
    if (holder)
      holder.stock = (Number(holder.stock) || 0) + direction * (Number(item.quantity) || 0);
  }
}

/**
 * Puts the service's transaction in place of the device's, giving back the stock the old row
 * took and taking what the new one takes (a voided row takes nothing).
 */
export function replaceTransaction(snapshot: StoreSnapshot, sale: Row): void {
  const rows = snapshot.rows.transactions;
  touchRow(snapshot, "transactions", sale.id);
  const index = rows.findIndex((row) => row.id === sale.id);
  if (index < 0) {
    rows.push(sale);
    return;
  }
  moveStock(snapshot, rows[index] as Row, 1);
  moveStock(snapshot, sale, -1);
  rows[index] = sale;
}

function writeTarget(
  target: RequestTarget,
  body: Holder,
): { resource: ResourceName; id: number } | null {
  const id = target.resource !== null ? leadingRowId(target.path) : Number(body.product_id);
  const resource = target.resource ?? "products";
  return id !== undefined && Number.isInteger(id) && id !== 0 ? { resource, id } : null;
}

async function freshRow(resource: ResourceName, id: number, headers: HeadersInit | undefined) {
  const response = await networkFetch(apiUrl(`/${resource}/${id}`), { headers });
  if (!response.ok) throw new Error(`Row ${resource}/${id} answered ${response.status}`);
  const row = (await response.json()) as Row | null;
  if (row?.id !== id) throw new Error(`Row ${resource}/${id} came back as another row`);
  return row;
}

/** Mirrors a successful network write into the snapshot; a failure only sets a notice. */
export async function writeThrough(
  context: StoreContext,
  target: RequestTarget,
  method: string,
  body: Holder,
  headers: HeadersInit | undefined,
): Promise<void> {
  try {
    const goal = writeTarget(target, body);
    if (!goal) return;
    const removal = method === "DELETE" && rowPath(target.path)?.id === goal.id;
    const row = removal ? null : await freshRow(goal.resource, goal.id, headers);
    await withStoreLock(context.snapshotKey, () => {
      if (!isContextCurrent(context)) return Promise.resolve(null);
      return changeSnapshot(context.snapshotKey, (snapshot) => {
        if (snapshot.queue.length > 0) return snapshot;
        touchRow(snapshot, goal.resource, goal.id);
        const rows = snapshot.rows[goal.resource];
        const index = rows.findIndex((candidate) => candidate.id === goal.id);
        if (row === null) {
          if (index >= 0) rows.splice(index, 1);
        } else if (goal.resource === "transactions") {
          replaceTransaction(snapshot, row);
        } else if (index >= 0) {
          rows[index] = row;
        } else {
          rows.push(row);
        }
        return snapshot;
      });
    });
  } catch {
    setOfflineStatus({ error: REFRESH_BY_MANUAL_SYNC });
  }
}
