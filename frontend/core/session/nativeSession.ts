import { apiUrl } from "../http/apiUrl";
import { SESSION_REFRESH_TIMEOUT_MS } from "../http/timeouts";
import { clearBrowserActiveStore } from "../organization/browserActiveStore";
import { offlineAccountLayer } from "./offlineAccount";
import { listSavedAccounts, withoutToken } from "./savedAccounts";
import type { SessionUser } from "./sessionTypes";
import { makeStoredTokenBridgeStale } from "./storedTokenBridge";
import {
  nativeSessionToken,
  requireNativeToken,
  SESSION_TOKEN_KEY,
  setNativeSessionToken,
} from "./tokenStore";

export const ACCOUNT_CHANGED_MESSAGE = "Native account changed during session refresh";
export const NATIVE_SESSION_UNAVAILABLE = "Native session is not available";

/** Accepts an auth-service result ({ session: { token } }) or a plain { token }. */
export type TokenCarrier =
  { session?: { token?: string | null } | null } | { token?: string | null };

export function storeSessionToken(carrier: TokenCarrier | null | undefined): void {
  if (!carrier) return;
  const token =
    "token" in carrier
      ? carrier.token
      : "session" in carrier
        ? (carrier.session?.token ?? null)
        : null;
  setNativeSessionToken(token ?? null);
}

/** Deactivates the current account on this device; it stays among the saved accounts. */
export function clearNativeSession(): void {
  makeStoredTokenBridgeStale();
  clearBrowserActiveStore();
  if (typeof window !== "undefined") {
    try {
      window.localStorage.removeItem(SESSION_TOKEN_KEY);
    } catch {
      // Storage that cannot be reached holds no token either.
    }
  }
  void offlineAccountLayer().closeAccount();
}

function assertStillActive(token: string): void {
  if (nativeSessionToken() !== token) throw new Error(ACCOUNT_CHANGED_MESSAGE);
}

/**
 * The current user inside the host. A saved account stands in for the service while the
 * device works locally or cannot reach it, so that a shop keeps selling offline.
 */
export async function refreshNativeSession(): Promise<SessionUser> {
  const token = requireNativeToken();
  const saved = listSavedAccounts().find((account) => account.token === token);
  const offline = offlineAccountLayer();
  if (saved) await offline.openAccount(saved.id);
  assertStillActive(token);
  if (saved && offline.isLocalMode()) return withoutToken(saved);

  let response: Response;
  try {
    response = await fetch(apiUrl("/users/me"), {
      headers: { accept: "application/json", authorization: `Bearer ${token}` },
      cache: "no-store",
      signal: AbortSignal.timeout(SESSION_REFRESH_TIMEOUT_MS),
    });
  } catch (error) {
    assertStillActive(token);
    if (!saved) throw error;
    offline.markConnectionLost();
    return withoutToken(saved);
  }
  assertStillActive(token);
  if (response.status >= 500 && saved) {
    offline.markConnectionLost();
    return withoutToken(saved);
  }
  if (!response.ok) {
    if (response.status === 401 && nativeSessionToken() === token) clearNativeSession();
    throw new Error(NATIVE_SESSION_UNAVAILABLE);
  }
  const user = (await response.json()) as SessionUser;
  await offline.openAccount(user.id);
  return user;
}
