import { appOfConnection, isOutsideApp, type OutsideApp } from "./outsideApps";
import type { McpConnection } from "./connectionTypes";

// An application launched from the tab is "pending" until its connection shows up, so that the
// tab can tell the user what is left to do there, even after a reload of the page.

export interface PendingInstall {
  app: OutsideApp;
  /** Launch time, milliseconds since the epoch. */
  at: number;
}

export const PENDING_KEY_PREFIX = "tavelo.aiConnect.pending.";
export const PENDING_LIFETIME_MS = 600_000;
/** A connection made just before the launch was stamped still counts as its result. */
const CREATED_BEFORE_LAUNCH_MS = 5_000;

function sessionStore(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

export function isValidPending(value: unknown, now: number): value is PendingInstall {
  if (typeof value !== "object" || value === null) return false;
  const { app, at } = value as Record<string, unknown>;
  return (
    isOutsideApp(app) &&
    typeof at === "number" &&
    Number.isFinite(at) &&
    at <= now &&
    now - at < PENDING_LIFETIME_MS
  );
}

/** The store's valid record; an unreadable, future or expired one is removed. */
export function readPending(storeId: string, now: number): PendingInstall | null {
  const store = sessionStore();
  const key = PENDING_KEY_PREFIX + storeId;
  const text = store?.getItem(key) ?? null;
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    value = null;
  }
  if (isValidPending(value, now)) return { app: value.app, at: value.at };
  store?.removeItem(key);
  return null;
}

export function savePending(storeId: string, pending: PendingInstall): void {
  sessionStore()?.setItem(PENDING_KEY_PREFIX + storeId, JSON.stringify(pending));
}

export function forgetPending(storeId: string): void {
  sessionStore()?.removeItem(PENDING_KEY_PREFIX + storeId);
}

/** Whether a live connection of the launched application appeared for this launch. */
export function installFinished(
  pending: PendingInstall,
  connections: readonly McpConnection[],
): boolean {
  const earliest = pending.at - CREATED_BEFORE_LAUNCH_MS;
  return connections.some(
    (connection) =>
      !connection.revoked_at &&
      appOfConnection(connection.name) === pending.app &&
      Date.parse(connection.created_at) >= earliest,
  );
}
