import { RESOURCES, type ResourceName, type StoreSnapshot } from "./records";

// A change to a snapshot writes back only the rows it says it touched. Rows are shared with
// the copy the page keeps in memory, so a change replaces a row by a new object (never edits
// one in place) and names its id here; the snapshot it returns carries the list.

export interface TouchedRows {
  ids: Map<ResourceName, Set<number>>;
}

const touched = new WeakMap<StoreSnapshot, TouchedRows>();

function entryOf(snapshot: StoreSnapshot): TouchedRows {
  let found = touched.get(snapshot);
  if (!found) {
    found = { ids: new Map() };
    touched.set(snapshot, found);
  }
  return found;
}

/** Notes that the row of the resource with this id was put, replaced or removed. */
export function touchRow(snapshot: StoreSnapshot, resource: ResourceName, id: number): void {
  const { ids } = entryOf(snapshot);
  let set = ids.get(resource);
  if (!set) {
    set = new Set();
    ids.set(resource, set);
  }
  set.add(id);
}

/**
 * Notes the rows in which `after` differs from `before`: put, changed or gone. A download
 * brings the whole store again after every synchronisation, nearly all of it as it was; only
 * what differs is written back.
 */
export function touchChangedRows(before: StoreSnapshot, after: StoreSnapshot): void {
  for (const resource of RESOURCES) {
    const earlier = new Map(before.rows[resource].map((row) => [row.id, row]));
    for (const row of after.rows[resource]) {
      const was = earlier.get(row.id);
      if (!was || JSON.stringify(was) !== JSON.stringify(row)) touchRow(after, resource, row.id);
      earlier.delete(row.id);
    }
    for (const id of earlier.keys()) touchRow(after, resource, id);
  }
}

/** Carries the rows `from` touched over to `to` (a copy made from it). */
export function carryTouches(from: StoreSnapshot, to: StoreSnapshot): void {
  const found = touched.get(from);
  if (!found) return;
  for (const [resource, ids] of found.ids) for (const id of ids) touchRow(to, resource, id);
}

export function touchesOf(snapshot: StoreSnapshot): TouchedRows {
  return touched.get(snapshot) ?? { ids: new Map() };
}
