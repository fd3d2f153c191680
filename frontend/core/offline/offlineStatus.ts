// The offline status every part of the client observes (the settings section, the
// synchronisation controller, the routing). Held in memory; subscribers hear of every change.

import type { ChangeMethod, ResourceName } from "./records";

/** The change at the head of the queue that the service refused because its row changed there. */
export interface RefusedChange {
  key: string;
  resource: ResourceName;
  method: ChangeMethod;
  id: number;
  /** The row's name (or an expense's description) on the device, when it has one. */
  label: string | null;
  /** Whether the service still holds the row, so the change can be redone over it. */
  canRedo: boolean;
}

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
  refused: RefusedChange | null;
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
  refused: null,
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
  refused: null,
} as const satisfies Partial<OfflineStatus>;

/** Offline mode chosen by the user, the service unreachable, or the web view offline. */
export function isLocalMode(): boolean {
  return status.forceOffline || !status.connected || !webViewOnline();
}

/** A synchronisation or download holds the snapshot. */
export function isDataBusy(): boolean {
  return status.syncing || status.preparing;
}
