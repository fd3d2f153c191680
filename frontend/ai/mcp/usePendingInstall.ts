import { useCallback, useEffect, useRef, useState } from "react";
import type { McpConnection } from "./connectionTypes";
import type { OutsideApp } from "./outsideApps";
import {
  PENDING_LIFETIME_MS,
  forgetPending,
  installFinished,
  isValidPending,
  readPending,
  savePending,
  type PendingInstall,
} from "./pendingInstall";

/** The store's pending installation, kept in session storage and, as a fallback, in memory. */
export function usePendingInstall(storeId: string | null) {
  const [pending, setPending] = useState<PendingInstall | null>(() =>
    storeId ? readPending(storeId, Date.now()) : null,
  );
  // Session storage can be unavailable or cleared by another tab; the launch still counts.
  const memory = useRef(pending);

  const apply = useCallback((next: PendingInstall | null) => {
    memory.current = next;
    setPending(next);
  }, []);

  const start = useCallback(
    (app: OutsideApp) => {
      if (!storeId) return;
      const record = { app, at: Date.now() };
      savePending(storeId, record);
      apply(record);
    },
    [storeId, apply],
  );

  const cancel = useCallback(() => {
    if (storeId) forgetPending(storeId);
    apply(null);
  }, [storeId, apply]);

  /** Settles the record against fresh connections; true when its installation finished. */
  const settle = useCallback(
    (connections: readonly McpConnection[]): boolean => {
      if (!storeId) return false;
      const now = Date.now();
      const remembered = isValidPending(memory.current, now) ? memory.current : null;
      const current = readPending(storeId, now) ?? remembered;
      if (current && installFinished(current, connections)) {
        cancel();
        return true;
      }
      apply(current);
      return false;
    },
    [storeId, apply, cancel],
  );

  useEffect(() => {
    if (!pending) return undefined;
    const timer = window.setTimeout(cancel, pending.at + PENDING_LIFETIME_MS - Date.now());
    return () => window.clearTimeout(timer);
  }, [pending, cancel]);

  return { pending, start, cancel, settle };
}
