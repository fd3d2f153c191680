import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { closeOfflineAccount } from "../core/offline/account";
import { setConnected } from "../core/offline/offlineStatus";
import {
  defaultSnapshot,
  storeSnapshotKey,
  type Row,
  type StoreSnapshot,
} from "../core/offline/records";
import { putSnapshot, readDeviceSnapshot } from "../core/offline/snapshotStore";
import {
  openOfflineAccount,
  refreshOfflineStatus,
  switchOfflineStore,
} from "../core/offline/storeStatus";
import { SAVED_ACCOUNTS_KEY, SESSION_TOKEN_KEY } from "../core/session/tokenStore";

// A fresh device database with one signed-in account ("user-1", token "tok-1") whose active
// store "store-1" holds the given rows, downloaded and ready.

export const USER = "user-1";
export const STORE = "store-1";
export const TOKEN = "tok-1";
export const SNAPSHOT_KEY = storeSnapshotKey(USER, STORE);

export interface DeviceRows {
  products?: Row[];
  discounts?: Row[];
  expenses?: Row[];
  transactions?: Row[];
}

export async function openDevice(
  rows: DeviceRows | null,
  extra: Partial<StoreSnapshot> = {},
): Promise<void> {
  globalThis.indexedDB = new IDBFactory();
  closeOfflineAccount();
  setConnected(false);
  window.localStorage.setItem(
    SAVED_ACCOUNTS_KEY,
    JSON.stringify([{ id: USER, email: "kasir@toko.test", name: "Kasir", token: TOKEN }]),
  );
  window.localStorage.setItem(SESSION_TOKEN_KEY, TOKEN);
  if (rows) {
    const snapshot = defaultSnapshot();
    await putSnapshot(SNAPSHOT_KEY, {
      ...snapshot,
      rows: { ...snapshot.rows, ...structuredClone(rows) },
      readyAt: "2026-12-01T00:00:00.000Z",
      ...extra,
    });
  }
  await openOfflineAccount(USER);
  await switchOfflineStore(STORE);
  await refreshOfflineStatus();
}

export async function readSnapshot(): Promise<StoreSnapshot> {
  return (await readDeviceSnapshot(SNAPSHOT_KEY)) ?? defaultSnapshot();
}
