import {
  accountGeneration,
  activeStoreId,
  loadOfflineAccount,
  openAccountId,
  updateAccountRecord,
} from "./account";
import {
  EMPTY_STORE_STATUS,
  isDataBusy,
  offlineStatus,
  setOfflineStatus,
  type OfflineStatus,
  type RefusedChange,
} from "./offlineStatus";
import { defaultSnapshot, storeSnapshotKey, type StoreSnapshot } from "./records";
import { readSnapshot } from "./snapshotStore";

export const WAIT_FOR_SYNC_BEFORE_SWITCH = "Tunggu sinkronisasi selesai sebelum mengganti toko.";
export const WAIT_FOR_DATA_WORK = "Tunggu proses data selesai.";
export const OFFLINE_DATA_NOT_READY =
  "Data offline belum siap. Unduh data saat online terlebih dahulu.";

function refusedChange(snapshot: StoreSnapshot): RefusedChange | null {
  const head = snapshot.queue[0];
  if (!head?.conflict) return null;
  const { name, description } = head.result;
  const label =
    typeof name === "string" ? name : typeof description === "string" ? description : null;
  return {
    key: head.key,
    resource: head.resource,
    method: head.method,
    id: head.localId,
    label,
    canRedo: head.conflict.current !== null,
  };
}

/** The status members that follow the snapshot. */
export function snapshotStatus(
  snapshot: StoreSnapshot,
): Pick<OfflineStatus, "pending" | "readyAt" | "lastSync" | "error" | "refused"> {
  return {
    pending: snapshot.queue.length,
    readyAt: snapshot.readyAt,
    lastSync: snapshot.lastSync,
    error: snapshot.queue.find((entry) => entry.error)?.error ?? null,
    refused: refusedChange(snapshot),
  };
}

/** Reads the active store's snapshot into the status, unless account or store changed meanwhile. */
export async function refreshOfflineStatus(): Promise<void> {
  const accountId = openAccountId();
  const storeId = activeStoreId();
  if (accountId === null || !storeId) return;
  const generation = accountGeneration();
  const snapshot = await readSnapshot(storeSnapshotKey(accountId, storeId));
  if (accountGeneration() !== generation || activeStoreId() !== storeId) return;
  setOfflineStatus(snapshotStatus(snapshot ?? defaultSnapshot()));
}

export async function switchOfflineStore(storeId: string | null): Promise<void> {
  if (isDataBusy()) throw new Error(WAIT_FOR_SYNC_BEFORE_SWITCH);
  await updateAccountRecord((current) => ({ ...current, activeOrganization: storeId }), true);
  setOfflineStatus(EMPTY_STORE_STATUS);
  await refreshOfflineStatus();
}

export async function setForceOffline(forceOffline: boolean): Promise<void> {
  if (isDataBusy()) throw new Error(WAIT_FOR_DATA_WORK);
  if (forceOffline && !offlineStatus().readyAt) throw new Error(OFFLINE_DATA_NOT_READY);
  await updateAccountRecord((current) => ({ ...current, forceOffline }), false);
  setOfflineStatus({ forceOffline });
}

/** Opens the signed-in user's device data (called when the host session is refreshed). */
export async function openOfflineAccount(userId: string): Promise<void> {
  if (await loadOfflineAccount(userId)) await refreshOfflineStatus();
}
