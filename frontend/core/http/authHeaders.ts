import { isNativeHost } from "../environment/isNativeHost";
import { browserActiveStore } from "../organization/browserActiveStore";
import { bridgeStoredToken } from "../session/storedTokenBridge";
import { nativeSessionToken, SESSION_ENDED_MESSAGE } from "../session/tokenStore";

export const STORE_CHANGED_MESSAGE = "Toko berubah. Muat ulang data toko.";
export const STORE_HEADER = "x-tavelo-organization";

/** Request headers for a REST call, as a plain map with lower-case names. */
export async function authHeaders(extra?: HeadersInit): Promise<Record<string, string>> {
  const headers = new Headers(extra);
  if (!headers.has("accept")) headers.set("accept", "application/json");

  if (isNativeHost()) {
    const token = nativeSessionToken();
    if (!token) throw new Error(SESSION_ENDED_MESSAGE);
    headers.set("authorization", `Bearer ${token}`);
  } else {
    // The browser authenticates with its same-origin cookie; a bearer header must never leave.
    const noted = browserActiveStore();
    await bridgeStoredToken();
    if (browserActiveStore().changeCounter !== noted.changeCounter) {
      throw new Error(STORE_CHANGED_MESSAGE);
    }
    headers.delete("authorization");
    if (noted.id) headers.set(STORE_HEADER, noted.id);
  }

  return Object.fromEntries(headers.entries());
}
