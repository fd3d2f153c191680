import { createContext, useContext } from "react";
import type { OfflineStatus } from "../offlineStatus";

/** What the settings section reads of the synchronisation controller. */
export interface SyncControllerValue {
  status: OfflineStatus;
  notice: string | null;
  /** A synchronisation, download or local write runs. */
  busy: boolean;
  /** Offline mode chosen, or the service unreachable. */
  local: boolean;
  manual(): Promise<void>;
  toggle(online: boolean): Promise<void>;
  backup(): Promise<void>;
}

export const SyncControllerContext = createContext<SyncControllerValue | null>(null);

/** The controller inside the desktop host; null in a browser, which has no offline layer. */
export function useSyncController(): SyncControllerValue | null {
  return useContext(SyncControllerContext);
}
