import { requireApiBase } from "../config/endpoints";
import { isNativeHost } from "../environment/isNativeHost";

/** URL of a REST path (starting with "/"): the API base inside the host, "/api" in a browser. */
export function apiUrl(path: string): string {
  return isNativeHost() ? `${requireApiBase()}${path}` : `/api${path}`;
}
