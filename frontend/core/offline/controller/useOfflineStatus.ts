import { useSyncExternalStore } from "react";
import { offlineStatus, subscribeOfflineStatus, type OfflineStatus } from "../offlineStatus";

export function useOfflineStatus(): OfflineStatus {
  return useSyncExternalStore(subscribeOfflineStatus, offlineStatus);
}
