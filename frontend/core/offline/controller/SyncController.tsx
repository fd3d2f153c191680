import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { isNativeHost } from "../../environment/isNativeHost";
import { OFFLINE_SYNCED_EVENT } from "../../shell/useScreenRemount";
import { useOrganization } from "../../organization/OrganizationProvider";
import { makeBackup, offerDownload } from "../backup";
import { probeConnection } from "../connection";
import { setForceOffline } from "../storeStatus";
import { downloadSnapshot } from "../sync/downloadSnapshot";
import { failureText } from "../sync/syncFailure";
import { resolveRefused, type RefusalChoice } from "../sync/resolveRefused";
import { synchronise } from "../sync/synchronise";
import { ConfirmSyncDialog, SyncResultDialog } from "./SyncDialogs";
import { SyncControllerContext, type SyncControllerValue } from "./syncControllerContext";
import * as texts from "./syncTexts";
import { useConnectionWatch } from "./useConnectionWatch";
import { useOfflineStatus } from "./useOfflineStatus";

/** Watches the connection, offers to send the change queue and runs what the user chose. */
function HostSyncController({ children }: { children: ReactNode }) {
  const status = useOfflineStatus();
  const { currentOrganization } = useOrganization();
  const storeId = currentOrganization?.id ?? null;
  const [dialogOpen, setDialogOpen] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [result, setResult] = useState<string | null>(null);
  // Stops the dialog from reopening by itself until the connection or the store changes.
  const prompted = useRef(false);
  const seen = useRef({ connected: status.connected, storeId });

  const busy = status.syncing || status.preparing || status.writing;
  const local = status.forceOffline || !status.connected;

  const connectionLost = useCallback(() => {
    prompted.current = false;
    setNotice(texts.CONNECTION_LOST_NOTICE);
  }, []);
  useConnectionWatch(connectionLost);

  useEffect(() => {
    const before = seen.current;
    seen.current = { connected: status.connected, storeId };
    if (before.storeId !== storeId) prompted.current = false;
    if (!before.connected && status.connected) {
      setNotice(texts.CONNECTION_BACK_NOTICE);
      if (!status.forceOffline && !busy) setDialogOpen(true);
    }
    if (!status.connected || status.forceOffline) {
      prompted.current = false;
      return;
    }
    if (status.pending > 0 && !prompted.current && !busy) {
      prompted.current = true;
      setDialogOpen(true);
    }
  }, [status.connected, status.forceOffline, status.pending, busy, storeId]);

  const confirm = useCallback(async () => {
    prompted.current = true;
    setDialogOpen(false);
    setNotice(null);
    try {
      if (status.forceOffline) await setForceOffline(false);
      const sent = await synchronise();
      setResult(texts.syncedText(sent));
      window.dispatchEvent(new Event(OFFLINE_SYNCED_EVENT));
    } catch (error) {
      setResult(failureText(error, texts.SYNC_FAILED));
    }
  }, [status.forceOffline]);

  const refusedKey = status.refused?.key;
  const settle = useCallback(
    async (choice: RefusalChoice) => {
      if (!refusedKey) return;
      setDialogOpen(false);
      try {
        // Whatever is dropped stays in the file the user keeps.
        if (choice === "drop") offerDownload(await makeBackup());
      } catch (error) {
        setNotice(failureText(error, texts.BACKUP_FAILED));
        return;
      }
      try {
        await resolveRefused(refusedKey, choice);
      } catch (error) {
        setNotice(failureText(error, texts.REFUSAL_UNSETTLED));
        return;
      }
      if (local) setNotice(choice === "drop" ? texts.DROPPED_NOTICE : texts.REDONE_NOTICE);
      else await confirm();
    },
    [refusedKey, local, confirm],
  );

  const manual = useCallback(async () => {
    if (await probeConnection().catch(() => false)) setDialogOpen(true);
    else setNotice(texts.MANUAL_UNREACHABLE_NOTICE);
  }, []);

  const toggle = useCallback(
    async (online: boolean) => {
      try {
        // Going offline with nothing queued first takes fresh data along.
        if (!online && status.connected && status.pending === 0) await downloadSnapshot();
        await setForceOffline(!online);
        setNotice(online ? texts.ONLINE_MODE_NOTICE : texts.OFFLINE_MODE_NOTICE);
      } catch (error) {
        setNotice(failureText(error, texts.MODE_UNCHANGED));
      }
    },
    [status.connected, status.pending],
  );

  const backup = useCallback(async () => {
    try {
      offerDownload(await makeBackup());
    } catch (error) {
      setNotice(failureText(error, texts.BACKUP_FAILED));
    }
  }, []);

  const value = useMemo<SyncControllerValue>(
    () => ({ status, notice, busy, local, manual, toggle, backup, settle }),
    [status, notice, busy, local, manual, toggle, backup, settle],
  );

  return (
    <SyncControllerContext.Provider value={value}>
      {children}
      <ConfirmSyncDialog
        open={dialogOpen}
        storeName={currentOrganization?.name ?? ""}
        pending={status.pending}
        forceOffline={status.forceOffline}
        error={status.error}
        refused={status.refused}
        onSettle={(choice) => void settle(choice)}
        onLater={() => setDialogOpen(false)}
        onConfirm={() => void confirm()}
      />
      <SyncResultDialog result={result} onClose={() => setResult(null)} />
    </SyncControllerContext.Provider>
  );
}

/** The synchronisation controller around the layout; the browser edition has none. */
export function SyncController({ children }: { children: ReactNode }) {
  return isNativeHost() ? <HostSyncController>{children}</HostSyncController> : <>{children}</>;
}
