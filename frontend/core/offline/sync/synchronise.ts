import { probeConnection } from "../connection";
import { offlineStatus, setOfflineStatus } from "../offlineStatus";
import { readSnapshot } from "../snapshotStore";
import { currentStoreContext, isContextCurrent } from "../storeContext";
import { withStoreLock } from "../storeLock";
import { refreshOfflineStatus } from "../storeStatus";
import { keepSendFailure } from "../writeLocally";
import { acceptChange } from "./acceptChange";
import { downloadSnapshot } from "./downloadSnapshot";
import { oneAtATime } from "./oneAtATime";

export const CHOOSE_ONLINE_FIRST = "Pilih mode online sebelum sync. Antrean lokal tetap tersimpan.";
export const NO_CONNECTION_YET = "Koneksi belum tersedia. Antrean lokal tetap tersimpan.";
export const STORE_CHANGED_DURING_SYNC = "Akun/toko berubah. Sync dihentikan.";

async function sendQueue(): Promise<number> {
  const context = currentStoreContext();
  return withStoreLock(context.snapshotKey, async () => {
    if (offlineStatus().forceOffline) throw new Error(CHOOSE_ONLINE_FIRST);
    if (!(await probeConnection())) throw new Error(NO_CONNECTION_YET);
    setOfflineStatus({ syncing: true, error: null });
    try {
      let sent = 0;
      for (;;) {
        if (!isContextCurrent(context)) throw new Error(STORE_CHANGED_DURING_SYNC);
        const snapshot = await readSnapshot(context.snapshotKey);
        const entry = snapshot?.queue[0];
        if (!entry) return sent;
        try {
          await acceptChange(entry, context);
        } catch (error) {
          // The entry stays at the head of the queue; the next synchronisation starts there.
          const text = await keepSendFailure(context, entry.key, error);
          await refreshOfflineStatus();
          throw error instanceof Error ? error : new Error(text);
        }
        sent += 1;
        await refreshOfflineStatus();
      }
    } finally {
      setOfflineStatus({ syncing: false });
    }
  });
}

/**
 * Sends the active store's change queue to the service in the order the changes were made,
 * then downloads a fresh snapshot. Returns the number of changes sent.
 */
export const synchronise = oneAtATime(async () => {
  const sent = await sendQueue();
  await downloadSnapshot();
  return sent;
});
