// The offline status every part of the client observes (the settings section, the
// synchronisation controller, the routing). Held in memory; subscribers hear of every change.

export interface OfflineStatus {
  connected: boolean;
  forceOffline: boolean;
  pending: number;
  syncing: boolean;
  preparing: boolean;
  writing: boolean;
  readyAt: string | null;
  lastSync: string | null;
  error: string | null;
}

type Listener = (status: OfflineStatus) => void;

const webViewOnline = () => typeof navigator === "undefined" || navigator.onLine !== false;

let status: OfflineStatus = {
  connected: webViewOnline(),
  forceOffline: false,
  pending: 0,
  syncing: false,
  preparing: false,
  writing: false,
  readyAt: null,
  lastSync: null,
  error: null,
};
const listeners = new Set<Listener>();

/** The current status; a new object after every change, so it can be compared by identity. */
export function offlineStatus(): OfflineStatus {
  return status;
}

export function setOfflineStatus(patch: Partial<OfflineStatus>): void {
  status = { ...status, ...patch };
  for (const listener of [...listeners]) listener(status);
}

/** Sets `connected`; subscribers are told only when the value changes. */
export function setConnected(connected: boolean): void {
  if (status.connected !== connected) setOfflineStatus({ connected });
}

export function subscribeOfflineStatus(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** The status with no store data: nothing pending, not ready, never synchronised, no error. */
export const EMPTY_STORE_STATUS = {
  pending: 0,
  readyAt: null,
  lastSync: null,
  error: null,
} as const satisfies Partial<OfflineStatus>;

/** Offline mode chosen by the user, the service unreachable, or the web view offline. */
export function isLocalMode(): boolean {
  return status.forceOffline || !status.connected || !webViewOnline();
}

/** A synchronisation or download holds the snapshot. */
export function isDataBusy(): boolean {
  return status.syncing || status.preparing;
}
