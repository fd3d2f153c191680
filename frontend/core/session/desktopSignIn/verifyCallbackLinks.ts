import { storeSessionToken } from "../nativeSession";
import { checkToken } from "../tokenCheck";
import { parseCallbackLink, type CallbackParts } from "./callbackLink";
import { expectedState, forgetExpectedState } from "./stateRecords";

const TOKEN_CHECKS = 5;
const RETRY_BASE_MS = 700;
const RETRY_STEP_MS = 350;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** The entries of a deep-link payload that are callback links, in order. */
export function callbackLinksIn(payload: unknown): CallbackParts[] {
  const entries = Array.isArray(payload) ? payload : [payload];
  return entries
    .filter((entry): entry is string => typeof entry === "string" && entry.length > 0)
    .map(parseCallbackLink)
    .filter((parts): parts is CallbackParts => parts !== null);
}

/** The service may not know a fresh session at once; it gets a few growing chances. */
async function tokenAccepted(token: string): Promise<boolean> {
  for (let attempt = 1; attempt <= TOKEN_CHECKS; attempt += 1) {
    if (await checkToken(token)) return true;
    if (attempt < TOKEN_CHECKS) await sleep(RETRY_BASE_MS + RETRY_STEP_MS * attempt);
  }
  return false;
}

/**
 * Accepts the first link whose state is the one this window started and whose token the
 * service accepts; that token becomes the active one. True when a link was accepted.
 */
export async function acceptCallbackLinks(links: CallbackParts[]): Promise<boolean> {
  for (const link of links) {
    const expected = await expectedState();
    if (!expected || expected !== link.state) continue;
    if (!(await tokenAccepted(link.token))) continue;
    storeSessionToken({ token: link.token });
    await forgetExpectedState();
    return true;
  }
  return false;
}
