import { STORE_HEADER } from "../http/authHeaders";
import { accountRecord, activeStoreId, openAccountId, updateAccountRecord } from "./account";
import { readActiveSnapshot, type ActiveSnapshot } from "./activeSnapshot";
import { answerLocally } from "./answerLocally";
import { isCallerAbort, networkFetch } from "./connection";
import { localResponse } from "./localResponse";
import { isLocalMode } from "./offlineStatus";
import type { ChangeMethod } from "./records";
import {
  cacheKey,
  isStoreDataPath,
  requestTarget,
  rowPath,
  type RequestTarget,
} from "./requestTarget";
import { currentStoreContext } from "./storeContext";
import { switchOfflineStore } from "./storeStatus";
import { writeLocally } from "./writeLocally";
import { writeThrough } from "./writeThrough";

// Inside the host every REST call of the screens passes here once an account is open: it is
// answered on the device, turned into a queued change, or forwarded to the service with the
// store header.

export const VARIATION_STOCK_NEEDS_ONLINE =
  "Penyesuaian variasi membutuhkan koneksi online tanpa antrean lokal.";
export const TRANSACTION_EDIT_NEEDS_ONLINE =
  "Edit transaksi membutuhkan koneksi online tanpa antrean lokal.";
export const STORE_NOT_OFFLINE = "Toko belum tersedia offline.";
export const ACCOUNT_CHANGED_DURING_REQUEST = "Akun berubah saat permintaan berjalan.";
export const NEEDS_ONLINE =
  "Tindakan ini membutuhkan koneksi online. Data antrean perlu disinkronkan terlebih dahulu.";

const ACTIVE_STORE_PATH = "/organizations/active";
const CHANGE_METHODS: readonly string[] = ["POST", "PATCH", "DELETE"];

function jsonBody(init: RequestInit): Record<string, unknown> {
  if (typeof init.body !== "string" || init.body === "") return {};
  const parsed: unknown = JSON.parse(init.body);
  return parsed !== null && typeof parsed === "object" ? (parsed as Record<string, unknown>) : {};
}

/** The active store's snapshot when a store is active, else null. */
const activeSnapshot = (): Promise<ActiveSnapshot | null> =>
  activeStoreId() ? readActiveSnapshot() : Promise.resolve(null);

function cachedStoreIds(): Set<unknown> {
  const ids = new Set<unknown>();
  for (const value of Object.values(accountRecord().cache)) {
    if (!Array.isArray(value)) continue;
    for (const element of value) ids.add((element as { id?: unknown } | null)?.id);
  }
  return ids;
}

async function chooseStore(url: string, init: RequestInit, accountId: string): Promise<Response> {
  const wanted = jsonBody(init).organizationId;
  const storeId = typeof wanted === "string" && wanted !== "" ? wanted : null;
  if (isLocalMode()) {
    if (storeId !== null && !cachedStoreIds().has(storeId)) throw new Error(STORE_NOT_OFFLINE);
  } else {
    const response = await networkFetch(url, init);
    if (!response.ok) return response;
    if (openAccountId() !== accountId) throw new Error(ACCOUNT_CHANGED_DURING_REQUEST);
  }
  await switchOfflineStore(storeId);
  return localResponse(null);
}

function withStoreHeader(target: RequestTarget, init: RequestInit): RequestInit {
  const storeId = activeStoreId();
  if (!storeId || !isStoreDataPath(target)) return init;
  const headers = new Headers(init.headers);
  headers.set(STORE_HEADER, storeId);
  return { ...init, headers: Object.fromEntries(headers.entries()) };
}

/** Keeps the answer of a GET that the snapshot does not hold, for answers while offline. */
async function rememberAnswer(target: RequestTarget, response: Response): Promise<void> {
  try {
    const body: unknown = await response.clone().json();
    const key = cacheKey(target);
    await updateAccountRecord(
      (record) => ({ ...record, cache: { ...record.cache, [key]: body } }),
      false,
    );
  } catch {
    // An answer that is not JSON, or a device that refuses to store it, only costs the
    // offline copy of this page.
  }
}

/** The device's remembered store wins; a device without one takes the service's first. */
async function activeStoreAnswer(response: Response): Promise<Response> {
  if (!accountRecord().activeOrganization) {
    const body = (await response.json()) as { organizationId?: unknown } | null;
    const reported = body?.organizationId;
    if (typeof reported === "string" && reported !== "") await switchOfflineStore(reported);
  }
  return localResponse({ organizationId: accountRecord().activeOrganization });
}

async function forward(
  url: string,
  init: RequestInit,
  target: RequestTarget,
  method: string,
  accountId: string,
  readyAtStart: ActiveSnapshot | null,
): Promise<Response> {
  if (activeStoreId()) currentStoreContext();
  const sent = withStoreHeader(target, init);
  let response: Response;
  try {
    response = await networkFetch(url, sent);
  } catch (error) {
    if (isCallerAbort(error, init.signal) || method !== "GET") throw error;
    return answerLocally(url);
  }
  if (openAccountId() !== accountId) throw new Error(ACCOUNT_CHANGED_DURING_REQUEST);
  if (!response.ok) return response;
  if (method !== "GET") {
    const mirrored = target.resource !== null || target.path.startsWith("/inventory");
    if (mirrored && readyAtStart?.snapshot.readyAt) {
      await writeThrough(readyAtStart.context, target, method, jsonBody(init), sent.headers);
    }
    return response;
  }
  if (target.path === ACTIVE_STORE_PATH) return activeStoreAnswer(response);
  if (target.resource === null && target.path !== "/summary")
    await rememberAnswer(target, response);
  return response;
}

/** The routing of one request inside the host. */
export async function routeRequest(url: string, init: RequestInit = {}): Promise<Response> {
  const accountId = openAccountId();
  const target = requestTarget(url);
  if (accountId === null || target === null) return fetch(url, init);
  const method = (init.method ?? "GET").toUpperCase();
  const local = isLocalMode();
  const needsSnapshot = method !== "GET" || target.resource !== null || target.path === "/summary";
  const active = needsSnapshot ? await activeSnapshot() : null;
  const ready = Boolean(active?.snapshot.readyAt);
  const pending = (active?.snapshot.queue.length ?? 0) > 0;

  if (method === "POST" && target.path === "/inventory/adjustments" && ready) {
    const body = jsonBody(init);
    const variation = body.product_variation_id;
    if (variation === undefined || variation === null) {
      return writeLocally("products", "PATCH", Number(body.product_id), {
        stock: body.new_stock,
        stock_reason: body.reason,
      });
    }
    if (local || pending) throw new Error(VARIATION_STOCK_NEEDS_ONLINE);
    return forward(url, init, target, method, accountId, active);
  }
  const row = rowPath(target.path);
  if (method === "PATCH" && target.resource === "transactions" && row?.id !== undefined) {
    if (local || pending) throw new Error(TRANSACTION_EDIT_NEEDS_ONLINE);
  } else if (row && ready && CHANGE_METHODS.includes(method)) {
    const product = row.resource === "products" ? active?.snapshot.rows.products : undefined;
    const withPhoto =
      method === "DELETE" &&
      Boolean(product?.find((candidate) => candidate.id === row.id)?.photo_url);
    if (!withPhoto)
      return writeLocally(row.resource, method as ChangeMethod, row.id, jsonBody(init));
  }
  if (method === "PATCH" && target.path === ACTIVE_STORE_PATH)
    return chooseStore(url, init, accountId);
  const snapshotPath = target.resource !== null || target.path === "/summary";
  if (local || (pending && snapshotPath)) {
    if (method === "GET") return answerLocally(url);
    throw new Error(NEEDS_ONLINE);
  }
  return forward(url, init, target, method, accountId, active);
}
