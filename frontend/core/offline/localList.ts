import { readDateRange } from "./dateRange";
import type { ResourceName, Row } from "./records";
import { matchingRows, sortRows } from "./rowQueries";

const count = (value: string | null, fallback: number) => {
  const number = value === null ? Number.NaN : Number(value);
  return Number.isInteger(number) && number >= 0 ? number : fallback;
};

/** A plain list of one resource from the snapshot; fails on a date range that is not valid. */
export function localList(
  resource: ResourceName,
  rows: readonly Row[],
  params: URLSearchParams,
): Row[] {
  const search = (params.get("search") ?? "").toLowerCase();
  const filtered = sortRows(resource, matchingRows(resource, rows, search, readDateRange(params)));
  const offset = count(params.get("offset"), 0);
  return filtered.slice(offset, offset + count(params.get("limit"), 100));
}
