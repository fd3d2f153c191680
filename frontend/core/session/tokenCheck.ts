import { apiUrl } from "../http/apiUrl";
import { TOKEN_CHECK_TIMEOUT_MS } from "../http/timeouts";

/** Whether the service accepts the bearer token; any failure to ask counts as no. */
export async function checkToken(token: string): Promise<boolean> {
  const trimmed = token.trim();
  if (!trimmed) return false;
  try {
    const response = await fetch(apiUrl("/users/me"), {
      headers: { accept: "application/json", authorization: `Bearer ${trimmed}` },
      cache: "no-store",
      signal: AbortSignal.timeout(TOKEN_CHECK_TIMEOUT_MS),
    });
    return response.ok;
  } catch {
    return false;
  }
}
