import { sanitizeMessages, type StoredMessage } from "./sanitizeMessages";
import { KEPT_CONVERSATIONS } from "./storedConversation";

// Older clients kept conversations in the page's own database; it is only read and emptied.
const DATABASE = "tavelo-ai-chat-history";
const STORE = "conversations";
const ID_LIMIT = 64;
const TITLE_LIMIT = 120;
const CONTENT_LIMIT = 12_100;
const MESSAGE_LIMIT = 40;

export interface LegacyConversation {
  key: string;
  id: string;
  title: string;
  updatedAt: number;
  messages: StoredMessage[];
}

function openExisting(): Promise<IDBDatabase | null> {
  return new Promise((resolve) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch {
      resolve(null);
      return;
    }
    // An upgrade means there was no such database: abort, so that none is created.
    request.onupgradeneeded = () => request.transaction?.abort();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}

function isLegacyMessage(value: unknown): boolean {
  if (typeof value !== "object" || value === null) return false;
  const { role, content } = value as Record<string, unknown>;
  return (
    (role === "user" || role === "assistant") &&
    typeof content === "string" &&
    content.length <= CONTENT_LIMIT
  );
}

function readRecord(value: unknown, scope: string): LegacyConversation | null {
  if (typeof value !== "object" || value === null) return null;
  const r = value as Record<string, unknown>;
  if (r.scope !== scope || typeof r.key !== "string") return null;
  if (typeof r.id !== "string" || r.id.length > ID_LIMIT) return null;
  if (typeof r.title !== "string" || r.title.length > TITLE_LIMIT) return null;
  if (typeof r.updatedAt !== "number" || !Number.isFinite(r.updatedAt)) return null;
  if (!Array.isArray(r.messages) || r.messages.length > MESSAGE_LIMIT) return null;
  if (!r.messages.every(isLegacyMessage)) return null;
  const messages = (r.messages as StoredMessage[]).map(({ role, content, charts, hadDrafts }) => ({
    role,
    content,
    charts,
    hadDrafts,
  }));
  return {
    key: r.key,
    id: r.id,
    title: r.title,
    updatedAt: r.updatedAt,
    messages: sanitizeMessages(messages),
  };
}

/** The usable conversations of the scope, newest first, at most 30; [] without a database. */
export async function readLegacyConversations(scope: string): Promise<LegacyConversation[]> {
  const db = await openExisting();
  if (!db) return [];
  try {
    const records = await new Promise<unknown[]>((resolve) => {
      const request = db
        .transaction(STORE, "readonly")
        .objectStore(STORE)
        .index("scope")
        .getAll(scope);
      request.onsuccess = () => resolve(request.result as unknown[]);
      request.onerror = () => resolve([]);
    });
    return records
      .map((record) => readRecord(record, scope))
      .filter((c): c is LegacyConversation => c !== null)
      .sort((a, b) => b.updatedAt - a.updatedAt)
      .slice(0, KEPT_CONVERSATIONS);
  } catch {
    return [];
  } finally {
    db.close();
  }
}

/** Removes one moved conversation; failures leave it for the next try. */
export async function deleteLegacyConversation(key: string): Promise<void> {
  const db = await openExisting();
  if (!db) return;
  try {
    await new Promise<void>((resolve) => {
      const transaction = db.transaction(STORE, "readwrite");
      transaction.objectStore(STORE).delete(key);
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => resolve();
      transaction.onabort = () => resolve();
    });
  } catch {
    // The record stays; the next import tries again and the service answers that it has it.
  } finally {
    db.close();
  }
}
