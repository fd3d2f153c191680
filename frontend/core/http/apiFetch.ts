import { isNativeHost } from "../environment/isNativeHost";

/** Answers a REST request instead of the network: the desktop host's offline routing. */
export type RequestRouter = (url: string, init: RequestInit) => Promise<Response>;

let router: RequestRouter | null = null;

/**
 * The offline layer installs its routing here when an account is opened in the host and
 * removes it (null) when the account is closed. Without one, requests go to the network.
 */
export function setRequestRouter(next: RequestRouter | null): void {
  router = next;
}

/**
 * The single entry of every store-data REST request. Inside the host the offline routing adds
 * the store header; in a browser `authHeaders` already did.
 */
export function apiFetch(url: string, init: RequestInit = {}): Promise<Response> {
  if (!isNativeHost() || !router) return fetch(url, init);
  return router(url, init);
}
