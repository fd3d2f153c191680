import type { ResourceName, StoreSnapshot } from "./records";

// A change to a snapshot writes back only the rows it says it touched. Rows are shared with
// the copy the page keeps in memory, so a change replaces a row by a new object (never edits
// one in place) and names its id here; the snapshot it returns carries the list.

export interface TouchedRows {
  /** Every row was replaced (a download): the store's rows are written anew. */
  all: boolean;
  ids: Map<ResourceName, Set<number>>;
}

const touched = new WeakMap<StoreSnapshot, TouchedRows>();

function entryOf(snapshot: StoreSnapshot): TouchedRows {
  let found = touched.get(snapshot);
  if (!found) {
    found = { all: false, ids: new Map() };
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

/** Notes that every row of the snapshot was replaced. */
export function touchAllRows(snapshot: StoreSnapshot): void {
  entryOf(snapshot).all = true;
}

/** Carries the rows `from` touched over to `to` (a copy made from it). */
export function carryTouches(from: StoreSnapshot, to: StoreSnapshot): void {
  const found = touched.get(from);
  if (!found) return;
  const target = entryOf(to);
  target.all ||= found.all;
  for (const [resource, ids] of found.ids) for (const id of ids) touchRow(to, resource, id);
}

export function touchesOf(snapshot: StoreSnapshot): TouchedRows {
  return touched.get(snapshot) ?? { all: false, ids: new Map() };
}
