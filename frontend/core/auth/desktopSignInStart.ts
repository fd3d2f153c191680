import { endpointSettings } from "../config/endpoints";
import { authClient } from "../session/authClient";
import { savePendingState } from "../session/desktopSignIn/stateRecords";

// The browser half of a desktop Google sign-in: the window opened this page with its state;
// the page runs Google sign-in so that the callback page can hand the session back.

const GOOGLE_HOST = "accounts.google.com";
const STARTED_PREFIX = "tavelo.oauth.started.";
const VALID_STATE = /^[0-9a-fA-F-]{20,64}$/;
export const INVALID_SIGN_IN_ADDRESS = "Alamat login Google tidak valid.";

function authServiceHost(): string | null {
  try {
    return new URL(endpointSettings().authBase).host;
  } catch {
    return null;
  }
}

/** The provider's sign-in address, if it is one this page may send the browser to. */
export function checkedSignInUrl(address: string): URL {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    throw new Error(INVALID_SIGN_IN_ADDRESS);
  }
  const trustedHost = url.host === GOOGLE_HOST || url.host === authServiceHost();
  // The web edition's own "/auth" (where a development provider has its page) is as trusted
  // as the origin that serves this page.
  const ownOrigin = url.origin === window.location.origin;
  if (!ownOrigin && (url.protocol !== "https:" || !trustedHost)) {
    throw new Error(INVALID_SIGN_IN_ADDRESS);
  }
  // Let the user pick another Google account than the one the browser last used.
  if (url.host === GOOGLE_HOST) url.searchParams.set("prompt", "select_account");
  return url;
}

/**
 * Prepares the Google sign-in for the given state and returns the address to go to. Refuses a
 * malformed state and a second start for the same state in this tab (a reload or a revisit).
 */
export async function desktopSignInAddress(state: string | null): Promise<URL> {
  if (!state || !VALID_STATE.test(state)) throw new Error("Invalid desktop sign-in state");
  savePendingState(state);
  const callback = new URL("/auth/callback", window.location.origin);
  callback.searchParams.set("nativeState", state);
  const startedKey = `${STARTED_PREFIX}${state}`;
  if (window.sessionStorage.getItem(startedKey) !== null) {
    throw new Error("Desktop sign-in already started in this tab");
  }
  window.sessionStorage.setItem(startedKey, "1");
  const { data, error } = await authClient().signIn.social({
    provider: "google",
    callbackURL: callback.toString(),
    disableRedirect: true,
  });
  if (error) throw new Error(error.message || "Social sign-in failed");
  return checkedSignInUrl(data?.url ?? "");
}
