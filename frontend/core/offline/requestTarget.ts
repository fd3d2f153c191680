import { requireApiBase } from "../config/endpoints";
import { isResourceName, type ResourceName } from "./records";

// Where a REST request points, as the routing reads it.

export interface RequestTarget {
  /** The REST path without the API base, e.g. "/products/page". */
  path: string;
  /** The query string with its "?", or "". */
  query: string;
  params: URLSearchParams;
  /** The store-data resource of the first path segment, or null. */
  resource: ResourceName | null;
}

/** The target of a URL under the API base, or null for any other URL. */
export function requestTarget(url: string): RequestTarget | null {
  const base = requireApiBase();
  if (!url.startsWith(base)) return null;
  const parsed = new URL(url.slice(base.length) || "/", "http://path.invalid");
  const first = parsed.pathname.split("/")[1] ?? "";
  return {
    path: parsed.pathname,
    query: parsed.search,
    params: parsed.searchParams,
    resource: isResourceName(first) ? first : null,
  };
}

/** The key of a GET's answer in the response cache. */
export const cacheKey = (target: RequestTarget) => `${target.path}${target.query}`;

const ROW_PATH = /^\/(products|discounts|expenses|transactions)(?:\/(-?\d+))?\/?$/;

/** For a path that is a resource or one of its rows: the resource and the row id, if any. */
export function rowPath(path: string): { resource: ResourceName; id?: number } | null {
  const match = ROW_PATH.exec(path);
  if (!match) return null;
  return {
    resource: match[1] as ResourceName,
    ...(match[2] === undefined ? {} : { id: Number(match[2]) }),
  };
}

/** The row id of /{resource}/{id} with anything after it, or undefined. */
export function leadingRowId(path: string): number | undefined {
  const second = path.split("/")[2];
  if (second === undefined || !/^-?\d+$/.test(second)) return undefined;
  return Number(second);
}

/** Paths whose data belongs to one store, which the service reads from the store header. */
export function isStoreDataPath(target: RequestTarget): boolean {
  return (
    target.resource !== null ||
    target.path === "/summary" ||
    target.path === "/inventory" ||
    target.path.startsWith("/inventory/")
  );
}
