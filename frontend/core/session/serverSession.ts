import { apiUrl } from "../http/apiUrl";
import { SERVER_SESSION_END_TIMEOUT_MS } from "../http/timeouts";
import { requireNativeToken } from "./tokenStore";

const END_FAILED_MESSAGE = "Sesi belum dapat diakhiri di server.";

/** Ends the token's session at the service; a session the service no longer knows is ended. */
export async function endServerSession(token: string = requireNativeToken()): Promise<void> {
  const response = await fetch(apiUrl("/users/session"), {
    method: "DELETE",
    headers: { accept: "application/json", authorization: `Bearer ${token}` },
    cache: "no-store",
    signal: AbortSignal.timeout(SERVER_SESSION_END_TIMEOUT_MS),
  });
  if (response.ok || response.status === 401) return;
  throw new Error(END_FAILED_MESSAGE);
}
