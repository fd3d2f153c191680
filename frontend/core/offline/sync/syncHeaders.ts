import { STORE_HEADER } from "../../http/authHeaders";
import { storedSessionToken } from "../../session/tokenStore";

export const SYNC_SESSION_ENDED = "Sesi berakhir. Masuk kembali untuk melakukan sync.";

/** Headers of the synchronisation's own requests: JSON, the bearer token and the store. */
export function syncHeaders(store: string, token?: string | null): Record<string, string> {
  const bearer = token || storedSessionToken();
  if (!bearer) throw new Error(SYNC_SESSION_ENDED);
  return {
    accept: "application/json",
    "content-type": "application/json",
    authorization: `Bearer ${bearer}`,
    [STORE_HEADER]: store,
  };
}
