import { fetchAuthSession } from "../session/fetchAuthSession";
import { storeSessionToken } from "../session/nativeSession";
import { buildCallbackLink } from "../session/desktopSignIn/callbackLink";
import { clearPendingState, pendingState } from "../session/desktopSignIn/stateRecords";
import { pollBrowserSession, sleep } from "./sessionPolling";

export type CallbackOutcome =
  | { kind: "signedIn" }
  | { kind: "handOff"; link: string }
  | { kind: "failed"; message: string; retry: { path: string; afterMs: number } | null };

const FIRST_WAIT_MS = 1000;
const SESSION_ASKS = 7;
const NO_GOOGLE_SESSION =
  "Sesi Google belum diterima Tavelo. Tutup tab ini lalu coba lagi dari aplikasi.";
const MISSING_PARAMETERS = "Missing OAuth callback parameters. Please try logging in again.";
const NO_SESSION =
  "Failed to establish session. The authentication may have expired. Please try logging in again.";
const THREW = "An error occurred during authentication";
const RETRY_PATH = "/login?error=Authentication%20failed";
const ERROR_RETRY_MS = 2000;
const FAILURE_RETRY_MS = 3000;

/** The desktop sign-in under way in this tab, if any: the query's state or the pending one. */
export function handOffState(params: URLSearchParams): string | null {
  return params.get("nativeState")?.trim() || pendingState();
}

/** Hands the Google session to the desktop window that started this sign-in. */
async function handOff(state: string): Promise<CallbackOutcome> {
  const session = await fetchAuthSession();
  if (!session?.session.token) throw new Error(NO_GOOGLE_SESSION);
  storeSessionToken(session);
  const link = buildCallbackLink(session.session.token, state);
  clearPendingState();
  return { kind: "handOff", link };
}

async function browserSignIn(params: URLSearchParams) {
  await sleep(FIRST_WAIT_MS);
  const session = await pollBrowserSession(SESSION_ASKS, (attempt) =>
    attempt === 0 ? 0 : 800 + 400 * attempt,
  );
  if (session) {
    storeSessionToken(session);
    return { kind: "signedIn" } as const;
  }
  const hadParameters = params.has("code") || params.has("token");
  return {
    kind: "failed",
    message: hadParameters ? NO_SESSION : MISSING_PARAMETERS,
    retry: { path: RETRY_PATH, afterMs: FAILURE_RETRY_MS },
  } as const;
}

/** What the auth callback page ends in, for its query parameters. */
export async function completeCallback(params: URLSearchParams): Promise<CallbackOutcome> {
  const error = params.get("error");
  if (error) {
    clearPendingState();
    const path = `/login?error=${encodeURIComponent(error)}`;
    return { kind: "failed", message: error, retry: { path, afterMs: ERROR_RETRY_MS } };
  }
  try {
    const state = handOffState(params);
    return state ? await handOff(state) : await browserSignIn(params);
  } catch (failure) {
    clearPendingState();
    const message = failure instanceof Error && failure.message ? failure.message : THREW;
    return { kind: "failed", message, retry: null };
  }
}
