import { endpointSettings, missingSettingError } from "../config/endpoints";
import { isNativeHost } from "../environment/isNativeHost";
import { AUTH_SESSION_FETCH_TIMEOUT_MS } from "../http/timeouts";
import { pendingState } from "./desktopSignIn/stateRecords";
import type { AuthSessionResult } from "./sessionTypes";

const VERIFIER_PARAM = "neon_auth_session_verifier";
const TRANSFER_HEADER = "x-tavelo-native-transfer";
const FETCH_FAILED_MESSAGE = "Sesi Google belum dapat diambil. Coba lagi dari Tavelo.";

function sessionUrl(): URL {
  if (!isNativeHost()) return new URL("/auth/native-session", window.location.origin);
  const { authBase } = endpointSettings();
  if (!authBase) throw missingSettingError("VITE_TAVELO_AUTH_BASE");
  return new URL(`${authBase.replace(/\/+$/, "")}/get-session`);
}

function isSessionResult(body: unknown): body is AuthSessionResult {
  const value = body as { session?: { token?: unknown }; user?: { id?: unknown } } | null;
  return Boolean(value?.session?.token) && Boolean(value?.user?.id);
}

/**
 * The auth service's session for the cookies this page holds. Inside the host that is the
 * auth service's own session; in a browser the web edition hands out a fresh session for the
 * desktop sign-in whose state the request carries.
 */
export async function fetchAuthSession(): Promise<AuthSessionResult | null> {
  const url = sessionUrl();
  const page = new URL(window.location.href);
  const verifier = page.searchParams.get(VERIFIER_PARAM);
  if (verifier !== null) url.searchParams.set(VERIFIER_PARAM, verifier);

  const headers: Record<string, string> = { accept: "application/json" };
  if (!isNativeHost()) {
    headers[TRANSFER_HEADER] = page.searchParams.get("nativeState") ?? pendingState() ?? "";
  }
  const response = await fetch(url, {
    credentials: "include",
    cache: "no-store",
    headers,
    signal: AbortSignal.timeout(AUTH_SESSION_FETCH_TIMEOUT_MS),
  });
  if (!response.ok) throw new Error(FETCH_FAILED_MESSAGE);
  const body: unknown = await response.json();
  if (!isSessionResult(body)) return null;
  if (verifier !== null) {
    page.searchParams.delete(VERIFIER_PARAM);
    window.history.replaceState(window.history.state, "", page.toString());
  }
  return body;
}
