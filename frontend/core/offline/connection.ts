import { apiUrl } from "../http/apiUrl";
import { CONNECTION_PROBE_TIMEOUT_MS, OFFLINE_FORWARD_TIMEOUT_MS } from "../http/timeouts";
import { setConnected } from "./offlineStatus";

// Whether the service is reachable: its root greets with this message. Any other answer,
// including a portal page or proxy that happens to answer 200, counts as unreachable.
const SERVICE_GREETING = "Vorsel API";

export async function probeConnection(): Promise<boolean> {
  let reachable = false;
  try {
    const response = await fetch(apiUrl("/"), {
      cache: "no-store",
      signal: AbortSignal.timeout(CONNECTION_PROBE_TIMEOUT_MS),
    });
    const body = (await response.json()) as { message?: unknown } | null;
    reachable = response.ok && body?.message === SERVICE_GREETING;
  } catch {
    reachable = false;
  }
  setConnected(reachable);
  return reachable;
}

/** A caller cancelling its own request says nothing about the connection. */
export function isCallerAbort(error: unknown, signal: AbortSignal | null | undefined): boolean {
  return Boolean(signal?.aborted) || (error instanceof Error && error.name === "AbortError");
}

/**
 * Fetches with the caller's abort signal or, without one, a time-out. A failure other than the
 * caller's abort marks the service unreachable.
 */
export async function networkFetch(url: string, init: RequestInit = {}): Promise<Response> {
  const signal = init.signal ?? AbortSignal.timeout(OFFLINE_FORWARD_TIMEOUT_MS);
  try {
    return await fetch(url, { ...init, signal });
  } catch (error) {
    if (!isCallerAbort(error, init.signal)) setConnected(false);
    throw error;
  }
}
