import { accountRecord } from "./account";
import { readActiveSnapshot } from "./activeSnapshot";
import { localList } from "./localList";
import { INVALID_PAGE_QUERY, localPage } from "./localPage";
import { localResponse } from "./localResponse";
import { localSummary } from "./localSummary";
import { cacheKey, leadingRowId, requestTarget, type RequestTarget } from "./requestTarget";

export const NOT_DOWNLOADED =
  "Data belum diunduh untuk akses offline. Hubungkan internet lalu unduh data.";
export const PAGE_NOT_OFFLINE =
  "Halaman ini belum tersedia offline. Buka saat online terlebih dahulu.";
export const NOT_ON_DEVICE = "Data tidak tersedia di perangkat.";

async function answerFromSnapshot(target: RequestTarget): Promise<Response> {
  const { snapshot } = await readActiveSnapshot();
  if (!snapshot.readyAt) throw new Error(NOT_DOWNLOADED);
  if (target.path === "/summary") return localResponse(localSummary(snapshot, target.params));
  const resource = target.resource;
  if (resource === null) throw new Error(NOT_DOWNLOADED);
  const rows = snapshot.rows[resource];
  const [, , second, third] = target.path.split("/");
  if (second === "page") {
    const page = localPage(resource, rows, target.params);
    return page ? localResponse(page) : localResponse({ error: INVALID_PAGE_QUERY }, 400);
  }
  if (second === undefined || second === "")
    return localResponse(localList(resource, rows, target.params));
  const row =
    second === "code" && third !== undefined
      ? rows.find((candidate) => candidate.code === decodeURIComponent(third))
      : rows.find((candidate) => candidate.id === leadingRowId(target.path));
  return row ? localResponse(row) : localResponse({ error: NOT_ON_DEVICE }, 404);
}

/** Answers a GET on the device: from the store snapshot, or from the response cache. */
export async function answerLocally(url: string): Promise<Response> {
  const target = requestTarget(url);
  if (target === null) throw new Error(PAGE_NOT_OFFLINE);
  if (target.path === "/organizations/active") {
    return localResponse({ organizationId: accountRecord().activeOrganization });
  }
  if (target.resource !== null || target.path === "/summary") return answerFromSnapshot(target);
  const cache = accountRecord().cache;
  const key = cacheKey(target);
  if (!Object.hasOwn(cache, key)) throw new Error(PAGE_NOT_OFFLINE);
  return localResponse(cache[key]);
}
