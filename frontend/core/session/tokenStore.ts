import { isNativeHost } from "../environment/isNativeHost";
import { localStore } from "../environment/localStore";

// Inside the desktop host the client holds bearer tokens in local storage; in a browser the
// session is a cookie and no token may stay on the device.

export const SESSION_TOKEN_KEY = "tavelo.session.token";
export const SAVED_ACCOUNTS_KEY = "tavelo.native.accounts.v1";

export const SESSION_ENDED_MESSAGE = "Sesi berakhir. Masuk kembali.";
const BROWSER_SESSION_MESSAGE = "Browser sessions use secure cookies.";

/** The token kept in local storage, whatever the setting (a browser may still find an old one). */
export function storedSessionToken(): string | null {
  const value = localStore()?.getItem(SESSION_TOKEN_KEY);
  return value ? value : null;
}

export function nativeSessionToken(): string | null {
  return isNativeHost() ? storedSessionToken() : null;
}

export function hasNativeSession(): boolean {
  return nativeSessionToken() !== null;
}

export function setNativeSessionToken(token: string | null | undefined): void {
  const store = localStore();
  if (!store) return;
  if (isNativeHost()) {
    if (token) store.setItem(SESSION_TOKEN_KEY, token);
    return;
  }
  store.removeItem(SESSION_TOKEN_KEY);
}

export function removeStoredSession(): void {
  const store = localStore();
  store?.removeItem(SESSION_TOKEN_KEY);
  store?.removeItem(SAVED_ACCOUNTS_KEY);
}

export function requireNativeToken(): string {
  if (!isNativeHost()) throw new Error(BROWSER_SESSION_MESSAGE);
  const token = nativeSessionToken();
  if (!token) throw new Error(SESSION_ENDED_MESSAGE);
  return token;
}
