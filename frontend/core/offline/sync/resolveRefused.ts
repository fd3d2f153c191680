import { isDataBusy } from "../offlineStatus";
import { changeSnapshot } from "../snapshotStore";
import { currentStoreContext, isContextCurrent } from "../storeContext";
import { withStoreLock } from "../storeLock";
import { refreshOfflineStatus, WAIT_FOR_DATA_WORK } from "../storeStatus";
import { ACCOUNT_OR_STORE_CHANGED } from "../writeLocally";
import { dropRefused, redoRefused } from "./settleRefused";

export type RefusalChoice = "drop" | "redo";

/**
 * Settles the refused change with the key at the head of the active store's queue, as the
 * user chose, in one storage update under the store's lock.
 */
export async function resolveRefused(key: string, choice: RefusalChoice): Promise<void> {
  if (isDataBusy()) throw new Error(WAIT_FOR_DATA_WORK);
  const context = currentStoreContext();
  try {
    await withStoreLock(context.snapshotKey, async () => {
      if (!isContextCurrent(context)) throw new Error(ACCOUNT_OR_STORE_CHANGED);
      const settle = choice === "drop" ? dropRefused : redoRefused;
      await changeSnapshot(context.snapshotKey, (snapshot) => settle(snapshot, key));
    });
  } finally {
    await refreshOfflineStatus();
  }
}
