import { isNativeHost } from "../environment/isNativeHost";
import { authClient } from "./authClient";
import { fetchAuthSession } from "./fetchAuthSession";
import { clearNativeSession, refreshNativeSession, storeSessionToken } from "./nativeSession";
import { saveAccount } from "./savedAccounts";
import type { SessionInfo, SessionUser } from "./sessionTypes";
import { bridgeStoredToken } from "./storedTokenBridge";
import { nativeSessionToken } from "./tokenStore";

// One load of the signed-in state. `isCurrent` tells whether a newer load or sign-out has
// started meanwhile; a load that is no longer current changes nothing that others see.

export interface LoadedSession {
  user: SessionUser;
  session: SessionInfo;
}

export const NATIVE_SESSION_ID = "native-session";
const BROWSER_RETRY_STEP_MS = 500;
const LAST_BROWSER_ATTEMPT = 2;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

async function loadNativeSession(isCurrent: () => boolean): Promise<LoadedSession | null> {
  if (!nativeSessionToken()) {
    const fromAuthService = await fetchAuthSession();
    if (!fromAuthService) throw new Error("No native session");
    if (!isCurrent()) return null;
    storeSessionToken(fromAuthService);
  }
  const user = await refreshNativeSession();
  const token = nativeSessionToken();
  if (!isCurrent() || !token) return null;
  saveAccount(user, token);
  return { user, session: { id: NATIVE_SESSION_ID, userId: user.id } };
}

async function loadBrowserSession(isCurrent: () => boolean): Promise<LoadedSession | null> {
  for (let attempt = 0; ; attempt += 1) {
    if (attempt > 0) await sleep(BROWSER_RETRY_STEP_MS * attempt);
    if (!isCurrent()) return null;
    try {
      await bridgeStoredToken();
      const { data, error } = await authClient().getSession();
      if (!isCurrent()) return null;
      if (data?.session && data.user) {
        storeSessionToken(data);
        return { user: data.user as SessionUser, session: data.session as SessionInfo };
      }
      if (error ? attempt === 0 : attempt < LAST_BROWSER_ATTEMPT) continue;
      clearNativeSession();
      return null;
    } catch (error) {
      if (attempt < LAST_BROWSER_ATTEMPT) continue;
      throw error;
    }
  }
}

/** Loads the session for the current setting; null means signed out. */
export async function loadSession(isCurrent: () => boolean): Promise<LoadedSession | null> {
  return isNativeHost() ? loadNativeSession(isCurrent) : loadBrowserSession(isCurrent);
}
