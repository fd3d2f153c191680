import { apiUrl } from "../../core/http/apiUrl";
import { authHeaders } from "../../core/http/authHeaders";
import { HistoryError } from "./historyError";
import type { StoredMessage } from "./sanitizeMessages";
import {
  isUuid,
  readConversation,
  readConversationList,
  type Conversation,
} from "./storedConversation";

const TIME_LIMIT_MS = 15_000;
// Browsers refuse keep-alive bodies above 64 KiB in flight; below this a save or deletion may
// finish after the page was left.
const KEEPALIVE_LIMIT_BYTES = 60_000;
const OWNER_HEADER = "x-tavelo-history-owner";

/** Whose history: the signed-in user in the active store. */
export interface HistoryScope {
  userId: string;
  organizationId: string;
}

/** The history scope's key: the JSON text of [user id, store id]. */
export function scopeKey(scope: HistoryScope): string {
  return JSON.stringify([scope.userId, scope.organizationId]);
}

async function call(
  scope: HistoryScope,
  method: "GET" | "PUT" | "DELETE",
  id: string | null,
  body: unknown,
  signal?: AbortSignal,
): Promise<unknown> {
  if (!isUuid(scope.userId) || !isUuid(scope.organizationId) || (id !== null && !isUuid(id))) {
    throw new HistoryError(400);
  }
  const text = body === undefined ? undefined : JSON.stringify(body);
  const headers = await authHeaders(
    text === undefined ? {} : { "content-type": "application/json" },
  );
  headers[OWNER_HEADER] = scope.userId;
  const path = `/ai-chat/history${id ? `/${encodeURIComponent(id)}` : ""}`;
  const url = apiUrl(`${path}?organization_id=${encodeURIComponent(scope.organizationId)}`);
  const limit = AbortSignal.timeout(TIME_LIMIT_MS);
  const combined = signal ? AbortSignal.any([signal, limit]) : limit;
  const small = new TextEncoder().encode(text ?? "").length <= KEEPALIVE_LIMIT_BYTES;
  let response: Response;
  try {
    // Plain fetch: the offline layer must neither answer nor keep the history on the device.
    response = await fetch(url, {
      method,
      headers,
      body: text,
      cache: "no-store",
      signal: combined,
      keepalive: method !== "GET" && small,
    });
  } catch (failure) {
    if (signal?.aborted) throw failure;
    throw new HistoryError(0);
  }
  if (!response.ok) throw new HistoryError(response.status);
  const answer = await response.text();
  if (!answer) return null;
  try {
    return JSON.parse(answer) as unknown;
  } catch {
    throw new HistoryError(502);
  }
}

export async function listConversations(
  scope: HistoryScope,
  signal?: AbortSignal,
): Promise<Conversation[]> {
  return readConversationList(await call(scope, "GET", null, undefined, signal));
}

export async function fetchConversation(
  scope: HistoryScope,
  id: string,
  signal?: AbortSignal,
): Promise<Conversation> {
  return readConversation(await call(scope, "GET", id, undefined, signal), true);
}

export interface SavedConversation {
  id: string;
  title: string;
  version: number;
  messages: StoredMessage[];
}

export async function saveConversation(
  scope: HistoryScope,
  conversation: SavedConversation,
  signal?: AbortSignal,
): Promise<Conversation> {
  const { id, title, version, messages } = conversation;
  return readConversation(await call(scope, "PUT", id, { version, title, messages }, signal), true);
}

/** Null when the service already had the conversation. */
export async function importConversation(
  scope: HistoryScope,
  conversation: Omit<SavedConversation, "version"> & { updatedAt: number },
  signal?: AbortSignal,
): Promise<Conversation | null> {
  const { id, title, messages, updatedAt } = conversation;
  const answer = await call(
    scope,
    "PUT",
    id,
    { version: 0, title, messages, importOnly: true, updatedAt },
    signal,
  );
  if (typeof answer === "object" && answer !== null && "imported" in answer) {
    if ((answer as { imported: unknown }).imported === false) return null;
  }
  return readConversation(answer, true);
}

export async function deleteConversation(
  scope: HistoryScope,
  id: string,
  signal?: AbortSignal,
): Promise<void> {
  await call(scope, "DELETE", id, undefined, signal);
}
