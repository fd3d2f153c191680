import { useEffect } from "react";
import { probeConnection } from "../connection";
import { offlineStatus, setConnected } from "../offlineStatus";

const PROBE_INTERVAL_MS = 15_000;

/**
 * Keeps `connected` current: a probe on mount, on the window's "online" event and every 15 s
 * (never while a synchronisation runs); the "offline" event marks the service unreachable.
 */
export function useConnectionWatch(onConnectionLost: () => void): void {
  useEffect(() => {
    const probe = () => void probeConnection().catch(() => false);
    const lost = () => {
      setConnected(false);
      onConnectionLost();
    };
    probe();
    const timer = window.setInterval(() => {
      if (!offlineStatus().syncing) probe();
    }, PROBE_INTERVAL_MS);
    window.addEventListener("online", probe);
    window.addEventListener("offline", lost);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener("online", probe);
      window.removeEventListener("offline", lost);
    };
  }, [onConnectionLost]);
}
