import { isNativeHost } from "../environment/isNativeHost";
import { STORED_TOKEN_BRIDGE_TIMEOUT_MS } from "../http/timeouts";
import { removeStoredSession, storedSessionToken } from "./tokenStore";

// A browser that still holds a token from an older sign-in exchanges it once for the
// cookie session; until that succeeds every request waits for it.

const BRIDGE_FAILED_MESSAGE = "Sesi belum dapat dipulihkan. Coba lagi.";

let running: Promise<void> | null = null;
let generation = 0;

async function exchange(token: string, startedAt: number): Promise<void> {
  const response = await fetch(new URL("/auth/bridge", window.location.origin), {
    method: "POST",
    headers: { accept: "application/json", "content-type": "application/json" },
    body: JSON.stringify({ token }),
    credentials: "same-origin",
    cache: "no-store",
    signal: AbortSignal.timeout(STORED_TOKEN_BRIDGE_TIMEOUT_MS),
  });
  if (startedAt !== generation) return;
  if (response.ok || response.status === 401) {
    removeStoredSession();
    return;
  }
  throw new Error(BRIDGE_FAILED_MESSAGE);
}

export function bridgeStoredToken(): Promise<void> {
  if (typeof window === "undefined" || isNativeHost()) return Promise.resolve();
  if (running) return running;
  const token = storedSessionToken();
  if (!token) return Promise.resolve();
  running = exchange(token, generation).finally(() => {
    running = null;
  });
  return running;
}

/** Makes the answer of a bridge run that is under way count for nothing (sign-out). */
export function makeStoredTokenBridgeStale(): void {
  generation += 1;
}
