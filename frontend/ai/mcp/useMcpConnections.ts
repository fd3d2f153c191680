import { useCallback, useEffect, useRef, useState } from "react";
import { fetchActivity, fetchConnections, revokeConnection } from "./connectionCalls";
import type { McpActivity, McpConnection } from "./connectionTypes";

export const REVOKE_FAILED = "Koneksi gagal diputuskan.";

interface ConnectionsView {
  ready: boolean;
  loading: boolean;
  error: string | null;
  connections: McpConnection[];
  activity: McpActivity[];
  activityFailed: boolean;
}

const EMPTY: ConnectionsView = {
  ready: false,
  loading: false,
  error: null,
  connections: [],
  activity: [],
  activityFailed: false,
};

/**
 * The store's connections and recent activity. `onLoaded` sees every fresh list (the pending
 * installation is settled against it); `silent` loads keep the current view while they run.
 */
export function useMcpConnections(
  storeId: string | null,
  onLoaded: (connections: McpConnection[]) => void,
) {
  const [view, setView] = useState<ConnectionsView>(EMPTY);
  const [busyIds, setBusyIds] = useState<ReadonlySet<string>>(new Set());
  const [actionError, setActionError] = useState<string | null>(null);
  const generation = useRef(0);
  const activeStore = useRef(storeId);
  activeStore.current = storeId;
  const loadedCallback = useRef(onLoaded);
  loadedCallback.current = onLoaded;

  const load = useCallback(
    async (silent = false) => {
      const current = ++generation.current;
      if (!storeId) {
        setView(EMPTY);
        return;
      }
      if (!silent) setView((old) => ({ ...old, ready: false, loading: true, error: null }));
      const [connections, activity] = await Promise.all([
        fetchConnections(storeId),
        fetchActivity(storeId),
      ]);
      if (current !== generation.current || activeStore.current !== storeId) return;
      if (!connections.ok) {
        setView((old) => ({ ...old, ready: false, loading: false, error: connections.error }));
        return;
      }
      setView({
        ready: true,
        loading: false,
        error: null,
        connections: connections.value,
        activity: activity ?? [],
        activityFailed: activity === null,
      });
      loadedCallback.current(connections.value);
    },
    [storeId],
  );

  const disconnect = useCallback(
    async (connectionId: string) => {
      if (!storeId) return;
      setActionError(null);
      setBusyIds((ids) => new Set(ids).add(connectionId));
      const revoked = await revokeConnection(storeId, connectionId);
      if (activeStore.current !== storeId) return;
      setBusyIds((ids) => {
        const next = new Set(ids);
        next.delete(connectionId);
        return next;
      });
      if (revoked) void load();
      else setActionError(REVOKE_FAILED);
    },
    [storeId, load],
  );

  useEffect(() => {
    const reloadSilently = () => {
      if (document.visibilityState === "visible") void load(true);
    };
    window.addEventListener("focus", reloadSilently);
    document.addEventListener("visibilitychange", reloadSilently);
    return () => {
      window.removeEventListener("focus", reloadSilently);
      document.removeEventListener("visibilitychange", reloadSilently);
    };
  }, [load]);

  return { ...view, busyIds, actionError, load, disconnect };
}
