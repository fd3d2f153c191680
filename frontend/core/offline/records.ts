// What the device keeps per account and per store, as stored in the "records" object store.

export type ResourceName = "products" | "discounts" | "expenses" | "transactions";
export const RESOURCES: readonly ResourceName[] = [
  "products",
  "discounts",
  "expenses",
  "transactions",
];

export type ChangeMethod = "POST" | "PATCH" | "DELETE";

/** A row as the service delivers it; the offline layer reads only some of its members. */
export type Row = Record<string, unknown> & { id: number };

export interface AccountRecord {
  activeOrganization: string | null;
  forceOffline: boolean;
  /** Path plus query string of a GET that the snapshot does not answer, to its last JSON body. */
  cache: Record<string, unknown>;
}

export interface ChangeEntry {
  key: string;
  resource: ResourceName;
  method: ChangeMethod;
  localId: number;
  body: Record<string, unknown>;
  before: Record<string, unknown>;
  /** The row on the device after the change (for a deletion, the row that was removed). */
  result: Row;
  error?: string;
  /** Set when the service refused the change because the row changed there meanwhile. */
  conflict?: ChangeConflict;
}

export interface ChangeConflict {
  /** The row the service holds, or null when it was deleted there. */
  current: Row | null;
}

export interface CompletedSale {
  request: Record<string, unknown>;
  result: Row;
}

export interface StoreSnapshot {
  rows: Record<ResourceName, Row[]>;
  queue: ChangeEntry[];
  nextId: number;
  readyAt: string | null;
  lastSync: string | null;
  completed: Record<string, CompletedSale>;
}

export const accountRecordKey = (userId: string) => `account:${userId}`;
export const storeSnapshotKey = (userId: string, storeId: string) => `store:${userId}:${storeId}`;

export function defaultAccountRecord(): AccountRecord {
  return { activeOrganization: null, forceOffline: false, cache: {} };
}

export function defaultSnapshot(): StoreSnapshot {
  return {
    rows: { products: [], discounts: [], expenses: [], transactions: [] },
    queue: [],
    nextId: -1,
    readyAt: null,
    lastSync: null,
    completed: {},
  };
}

export function isResourceName(value: string): value is ResourceName {
  return (RESOURCES as readonly string[]).includes(value);
}
