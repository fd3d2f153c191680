import { requireApiBase } from "../config/endpoints";
import { browserActiveStore } from "../organization/browserActiveStore";
import { STORE_HEADER } from "./authHeaders";

const STORE_DATA_PREFIXES = ["/products", "/discounts", "/expenses", "/transactions", "/inventory"];

/** Whether a REST path names data of one store, which the service reads from the store header. */
function isStoreDataPath(path: string): boolean {
  return (
    path === "/summary" ||
    STORE_DATA_PREFIXES.some((prefix) => path === prefix || path.startsWith(`${prefix}/`))
  );
}

function restPath(url: string): string | null {
  const base = requireApiBase();
  if (!url.startsWith(base)) return null;
  return new URL(url.slice(base.length) || "/", "http://path.invalid").pathname;
}

/**
 * Inside the host the store header is not part of `authHeaders`; a request to the network for
 * store data carries the active store here.
 */
export function withActiveStoreHeader(url: string, init: RequestInit): RequestInit {
  const store = browserActiveStore().id;
  const path = restPath(url);
  if (!store || path === null || !isStoreDataPath(path)) return init;
  const headers = new Headers(init.headers);
  headers.set(STORE_HEADER, store);
  return { ...init, headers: Object.fromEntries(headers.entries()) };
}
