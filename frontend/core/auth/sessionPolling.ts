import { authClient } from "../session/authClient";
import type { AuthSessionResult } from "../session/sessionTypes";

export const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** The auth client's session when it has both a session and a user, else null. */
export async function browserSession(): Promise<AuthSessionResult | null> {
  const { data } = await authClient().getSession();
  return data?.session && data.user ? (data as unknown as AuthSessionResult) : null;
}

/**
 * Asks for the session up to `attempts` times, waiting `delay(attempt)` before each, until one
 * arrives. A failure of the last attempt is thrown; earlier ones only lead to the next attempt.
 */
export async function pollBrowserSession(
  attempts: number,
  delay: (attempt: number) => number,
  stillWanted: () => boolean = () => true,
): Promise<AuthSessionResult | null> {
  for (let attempt = 0; attempt < attempts; attempt += 1) {
    const wait = delay(attempt);
    if (wait > 0) await sleep(wait);
    if (!stillWanted()) return null;
    try {
      const session = await browserSession();
      if (session) return session;
    } catch (error) {
      if (attempt === attempts - 1) throw error;
    }
  }
  return null;
}
