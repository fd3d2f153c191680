import { createContext, useContext } from "react";
import type { OfflineStatus } from "../offlineStatus";
import type { RefusalChoice } from "../sync/resolveRefused";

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
  /** Drops or redoes the change the service refused, then goes on with the queue when online. */
  settle(choice: RefusalChoice): Promise<void>;
}

export const SyncControllerContext = createContext<SyncControllerValue | null>(null);

/** The controller inside the desktop host; null in a browser, which has no offline layer. */
export function useSyncController(): SyncControllerValue | null {
  return useContext(SyncControllerContext);
}
