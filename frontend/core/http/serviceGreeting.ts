import { apiUrl } from "./apiUrl";
import { CONNECTION_PROBE_TIMEOUT_MS } from "./timeouts";

/** Asks the API root for its greeting; it proves the service is reachable. */
export async function readServiceGreeting(): Promise<string> {
  const response = await fetch(apiUrl("/"), {
    headers: { accept: "application/json" },
    cache: "no-store",
    signal: AbortSignal.timeout(CONNECTION_PROBE_TIMEOUT_MS),
  });
  if (!response.ok) throw new Error(`Service root answered ${response.status}`);
  const body = (await response.json()) as { message?: unknown };
  if (typeof body.message !== "string") throw new Error("Service root sent no greeting");
  return body.message;
}
