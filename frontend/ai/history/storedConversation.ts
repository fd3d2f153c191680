import { validateCharts } from "../charts/validateCharts";
import { HistoryError } from "./historyError";
import {
  ASSISTANT_CONTENT_LIMIT,
  KEPT_MESSAGES,
  sanitizeMessages,
  USER_CONTENT_LIMIT,
  type StoredMessage,
} from "./sanitizeMessages";

export const KEPT_CONVERSATIONS = 30;
const TITLE_LIMIT = 120;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const MESSAGE_MEMBERS = new Set(["role", "content", "charts", "hadDrafts"]);

export interface Conversation {
  id: string;
  title: string;
  updatedAt: number;
  version: number;
  /** Absent in the list. */
  messages?: StoredMessage[];
}

export function isUuid(value: unknown): value is string {
  return typeof value === "string" && UUID.test(value);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isStoredMessage(value: unknown, index: number): boolean {
  if (!isRecord(value)) return false;
  if (Object.keys(value).some((name) => !MESSAGE_MEMBERS.has(name))) return false;
  const role = index % 2 === 0 ? "user" : "assistant";
  if (value.role !== role) return false;
  const limit = role === "user" ? USER_CONTENT_LIMIT : ASSISTANT_CONTENT_LIMIT;
  const { content, charts, hadDrafts } = value;
  if (typeof content !== "string" || !content.trim() || content.length > limit) return false;
  if (hadDrafts !== undefined && typeof hadDrafts !== "boolean") return false;
  if (charts === undefined) return true;
  return Array.isArray(charts) && validateCharts(charts).length === charts.length;
}

function malformed(): never {
  throw new HistoryError(502);
}

/** A conversation as the service answers it; anything else is a malformed answer (502). */
export function readConversation(value: unknown, withMessages: boolean): Conversation {
  if (!isRecord(value)) malformed();
  const { id, title, updatedAt, version, messages } = value;
  if (!isUuid(id) || typeof title !== "string" || title.length > TITLE_LIMIT) malformed();
  if (typeof updatedAt !== "number" || !Number.isFinite(updatedAt)) malformed();
  if (!Number.isSafeInteger(version) || (version as number) < 1) malformed();
  const conversation: Conversation = { id, title, updatedAt, version: version as number };
  if (!withMessages) return conversation;
  if (
    !Array.isArray(messages) ||
    messages.length < 2 ||
    messages.length > KEPT_MESSAGES ||
    messages.length % 2 !== 0 ||
    !messages.every(isStoredMessage)
  ) {
    malformed();
  }
  conversation.messages = sanitizeMessages(messages as StoredMessage[]);
  return conversation;
}

/** The service's list: at most 30 conversations without messages. */
export function readConversationList(value: unknown): Conversation[] {
  if (!Array.isArray(value) || value.length > KEPT_CONVERSATIONS) malformed();
  return value.map((item) => readConversation(item, false));
}

/** Distinct ids (the later entry wins), newest first, at most 30. */
export function historyList(conversations: readonly Conversation[]): Conversation[] {
  const byId = new Map<string, Conversation>();
  for (const conversation of conversations) {
    byId.delete(conversation.id);
    byId.set(conversation.id, conversation);
  }
  return [...byId.values()].sort((a, b) => b.updatedAt - a.updatedAt).slice(0, KEPT_CONVERSATIONS);
}
