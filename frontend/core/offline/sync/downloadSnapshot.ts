import { apiUrl } from "../../http/apiUrl";
import { networkFetch } from "../connection";
import { isLocalMode, setOfflineStatus } from "../offlineStatus";
import {
  defaultSnapshot,
  RESOURCES,
  type ResourceName,
  type Row,
  type StoreSnapshot,
} from "../records";
import { undownloadedSales } from "../completedSales";
import { changeSnapshot, readSnapshot } from "../snapshotStore";
import { currentStoreContext } from "../storeContext";
import { withStoreLock } from "../storeLock";
import { refreshOfflineStatus } from "../storeStatus";
import { touchChangedRows } from "../touchedRows";
import { readAllPages } from "./downloadPages";
import { oneAtATime } from "./oneAtATime";
import { syncHeaders } from "./syncHeaders";

export const GO_ONLINE_TO_DOWNLOAD =
  "Hubungkan internet dan pilih mode online untuk mengunduh data.";
export const SYNC_QUEUE_FIRST = "Sync antrean lokal terlebih dahulu sebelum memperbarui data.";
export const INVALID_SERVER_DATA = "Data server tidak valid.";
export const CHANGED_WHILE_DOWNLOADING = "Data berubah saat diunduh. Coba lagi setelah sync.";

function downloadResource(resource: ResourceName, headers: Record<string, string>): Promise<Row[]> {
  return readAllPages(async (offset, limit) => {
    const response = await networkFetch(apiUrl(`/${resource}?offset=${offset}&limit=${limit}`), {
      headers,
    });
    // A member who may not list transactions keeps none on the device.
    if (resource === "transactions" && response.status === 403) return null;
    if (!response.ok) {
      throw new Error(`Data ${resource} belum dapat diunduh (${response.status}).`);
    }
    const page: unknown = await response.json().catch(() => null);
    if (!Array.isArray(page)) throw new Error(INVALID_SERVER_DATA);
    return page as Row[];
  });
}

async function download(): Promise<void> {
  const context = currentStoreContext();
  try {
    await withStoreLock(context.snapshotKey, async () => {
      if (isLocalMode()) throw new Error(GO_ONLINE_TO_DOWNLOAD);
      const stored = await readSnapshot(context.snapshotKey);
      if ((stored?.queue.length ?? 0) > 0) throw new Error(SYNC_QUEUE_FIRST);
      setOfflineStatus({ preparing: true });
      const headers = syncHeaders(context.storeId, context.token);
      const rows = defaultSnapshot().rows;
      for (const resource of RESOURCES) {
        rows[resource] = await downloadResource(resource, headers);
      }
      // The queue is empty and the service holds every row: a download a power cut undoes
      // leaves the earlier snapshot whole and comes down again, so it need not wait for the disk.
      await changeSnapshot(
        context.snapshotKey,
        (stored: StoreSnapshot) => {
          if (stored.queue.length > 0) throw new Error(CHANGED_WHILE_DOWNLOADING);
          const completed = undownloadedSales(stored.completed, rows.transactions);
          const fresh = { ...stored, rows, completed, readyAt: new Date().toISOString() };
          touchChangedRows(stored, fresh);
          return fresh;
        },
        "relaxed",
      );
      // Without persistence the browser engine may evict the snapshot under storage pressure.
      await navigator.storage?.persist?.().catch(() => false);
    });
  } finally {
    setOfflineStatus({ preparing: false });
    await refreshOfflineStatus();
  }
}

/** Replaces the active store's rows on the device with fresh ones from the service. */
export const downloadSnapshot = oneAtATime(download);
