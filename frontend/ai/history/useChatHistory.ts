import { useCallback, useEffect, useRef, useState } from "react";
import {
  deleteConversation,
  fetchConversation,
  importConversation,
  listConversations,
  saveConversation,
  scopeKey,
  type HistoryScope,
} from "./historyApi";
import { HistoryError } from "./historyError";
import { deleteLegacyConversation, readLegacyConversations } from "./legacyHistory";
import type { StoredMessage } from "./sanitizeMessages";
import { historyList, type Conversation } from "./storedConversation";

/** A conversation as the chat hands it over after an answer. */
export interface RememberedConversation {
  id: string;
  title: string;
  updatedAt: number;
  messages: StoredMessage[];
}

// Everything of one scope; a new scope (or a remount) starts from a fresh one.
interface ScopeState {
  closed: boolean;
  controller: AbortController;
  list: Conversation[];
  versions: Map<string, number>;
  deleted: Set<string>;
  waiting: Map<string, Conversation>;
  conflicts: Set<string>;
  queue: Promise<void>;
  generation: number;
  importFailed: boolean;
}

function freshState(): ScopeState {
  return {
    closed: false,
    controller: new AbortController(),
    list: [],
    versions: new Map(),
    deleted: new Set(),
    waiting: new Map(),
    conflicts: new Set(),
    queue: Promise.resolve(),
    generation: 0,
    importFailed: false,
  };
}

function failureMessage(failure: unknown): string {
  if (failure instanceof Error && failure.message) return failure.message;
  return new HistoryError(0).message;
}

// Not worth trying the remaining old conversations after these.
function stopsImport(failure: unknown): boolean {
  if (!(failure instanceof HistoryError)) return true;
  const { status } = failure;
  return status === 0 || status >= 500 || status === 401 || status === 403;
}

/** The chat history of one user in one store, kept by the service. */
export function useChatHistory(scope: HistoryScope | null) {
  const [history, setHistory] = useState<Conversation[]>([]);
  const [loading, setLoading] = useState(true);
  const [operations, setOperations] = useState(0);
  const [syncError, setSyncError] = useState("");
  const state = useRef<ScopeState>(freshState());
  const key = scope ? scopeKey(scope) : "";
  const scopeRef = useRef(scope);
  scopeRef.current = scope;

  const publish = useCallback((s: ScopeState, list: Conversation[]) => {
    s.list = historyList(list);
    if (!s.closed) setHistory(s.list);
  }, []);

  const clearErrorWhenIdle = useCallback((s: ScopeState) => {
    if (!s.closed && s.waiting.size === 0 && !s.importFailed) setSyncError("");
  }, []);

  const enqueue = useCallback((s: ScopeState, work: () => Promise<void>) => {
    s.queue = s.queue.then(work, work);
    return s.queue;
  }, []);

  const idle = useCallback(async (s: ScopeState) => {
    let seen: Promise<void>;
    do {
      seen = s.queue;
      await seen;
    } while (seen !== s.queue);
  }, []);

  const refresh = useCallback(
    async (s: ScopeState, active: HistoryScope) => {
      const generation = ++s.generation;
      try {
        const listed = await listConversations(active, s.controller.signal);
        if (s.closed || generation !== s.generation) return;
        for (const c of listed) if (!s.waiting.has(c.id)) s.versions.set(c.id, c.version);
        const shown = new Map(s.list.map((c) => [c.id, c]));
        const kept = listed
          .filter((c) => !s.deleted.has(c.id))
          .map((c) => {
            const old = shown.get(c.id);
            return old && old.version === c.version ? old : c;
          });
        publish(s, [...kept, ...s.waiting.values()]);
        clearErrorWhenIdle(s);
      } catch (failure) {
        if (!s.closed && generation === s.generation && !s.controller.signal.aborted) {
          setSyncError(failureMessage(failure));
        }
      } finally {
        if (!s.closed) setLoading(false);
      }
    },
    [clearErrorWhenIdle, publish],
  );

  const importLegacy = useCallback(
    async (s: ScopeState, active: HistoryScope): Promise<boolean> => {
      s.importFailed = false;
      const local = await readLegacyConversations(scopeKey(active));
      for (const conversation of local) {
        if (s.controller.signal.aborted) break;
        try {
          const stored = await importConversation(active, conversation, s.controller.signal);
          if (stored) s.versions.set(stored.id, stored.version);
          await deleteLegacyConversation(conversation.key);
        } catch (failure) {
          if (s.closed || s.controller.signal.aborted) break;
          s.importFailed = true;
          setSyncError(failureMessage(failure));
          if (stopsImport(failure)) break;
        }
      }
      return local.length > 0;
    },
    [],
  );

  const save = useCallback(
    (s: ScopeState, active: HistoryScope, entry: Conversation) => {
      setOperations((n) => n + 1);
      void enqueue(s, async () => {
        try {
          if (s.closed || s.deleted.has(entry.id)) return;
          const saved = await saveConversation(
            active,
            { ...entry, messages: entry.messages ?? [], version: s.versions.get(entry.id) ?? 0 },
            s.controller.signal,
          );
          if (s.closed) return;
          s.generation += 1;
          s.versions.set(saved.id, saved.version);
          s.conflicts.delete(saved.id);
          if (s.waiting.get(saved.id) === entry) s.waiting.delete(saved.id);
          publish(s, [...s.list.filter((c) => c.id !== saved.id), saved, ...s.waiting.values()]);
          clearErrorWhenIdle(s);
        } catch (failure) {
          if (s.closed || s.controller.signal.aborted) return;
          if (failure instanceof HistoryError && failure.status === 409) {
            s.conflicts.add(entry.id);
          }
          setSyncError(failureMessage(failure));
        } finally {
          if (!s.closed) setOperations((n) => n - 1);
        }
      });
    },
    [clearErrorWhenIdle, enqueue, publish],
  );

  useEffect(() => {
    const active = scopeRef.current;
    const s = freshState();
    state.current = s;
    setHistory([]);
    setSyncError("");
    setOperations(0);
    setLoading(Boolean(active));
    if (!active) return undefined;
    const first = refresh(s, active);
    void importLegacy(s, active).then(async (found) => {
      if (!found || s.closed) return;
      await first;
      await refresh(s, active);
    });
    const onFocus = () => void refresh(s, active);
    const onVisible = () => {
      if (document.visibilityState === "visible") onFocus();
    };
    window.addEventListener("focus", onFocus);
    document.addEventListener("visibilitychange", onVisible);
    return () => {
      s.closed = true;
      s.controller.abort();
      window.removeEventListener("focus", onFocus);
      document.removeEventListener("visibilitychange", onVisible);
    };
  }, [key, importLegacy, refresh]);

  const remember = useCallback(
    (conversation: RememberedConversation) => {
      const s = state.current;
      const active = scopeRef.current;
      if (s.closed || !active) return;
      s.generation += 1;
      const entry: Conversation = {
        ...conversation,
        version: s.versions.get(conversation.id) ?? 0,
      };
      s.waiting.set(conversation.id, entry);
      publish(s, [...s.list, entry]);
      save(s, active, entry);
    },
    [publish, save],
  );

  const load = useCallback(
    async (conversation: Conversation): Promise<Conversation> => {
      const s = state.current;
      const active = scopeRef.current;
      if (s.closed || !active) throw new HistoryError(404);
      await idle(s);
      const { id } = conversation;
      if (s.deleted.has(id)) throw new HistoryError(404);
      const waiting = s.waiting.get(id);
      if (waiting && !s.conflicts.has(id)) return waiting;
      let fetched: Conversation;
      try {
        fetched = await fetchConversation(active, id, s.controller.signal);
      } catch (failure) {
        if (s.controller.signal.aborted) throw new HistoryError(404);
        throw failure;
      }
      if (s.closed || s.deleted.has(id)) throw new HistoryError(404);
      s.waiting.delete(id);
      s.conflicts.delete(id);
      s.versions.set(id, fetched.version);
      publish(s, [...s.list.filter((c) => c.id !== id), fetched, ...s.waiting.values()]);
      clearErrorWhenIdle(s);
      return fetched;
    },
    [clearErrorWhenIdle, idle, publish],
  );

  const remove = useCallback(
    async (id: string): Promise<boolean> => {
      const s = state.current;
      const active = scopeRef.current;
      if (s.closed || !active) return false;
      setOperations((n) => n + 1);
      let removed = false;
      await enqueue(s, async () => {
        try {
          await deleteConversation(active, id, s.controller.signal);
          if (s.closed) return;
          s.deleted.add(id);
          s.waiting.delete(id);
          s.conflicts.delete(id);
          s.versions.delete(id);
          publish(s, [...s.list.filter((c) => c.id !== id), ...s.waiting.values()]);
          removed = true;
        } catch (failure) {
          if (!s.closed && !s.controller.signal.aborted) setSyncError(failureMessage(failure));
        } finally {
          if (!s.closed) setOperations((n) => n - 1);
        }
      });
      return removed;
    },
    [enqueue, publish],
  );

  const retry = useCallback(async () => {
    const s = state.current;
    const active = scopeRef.current;
    if (s.closed || !active) return;
    await importLegacy(s, active);
    for (const entry of s.waiting.values()) save(s, active, entry);
    await refresh(s, active);
  }, [importLegacy, refresh, save]);

  return {
    history,
    loading,
    syncing: operations > 0,
    syncError,
    storageUnavailable: syncError !== "",
    remember,
    load,
    remove,
    retry,
  };
}

export type ChatHistory = ReturnType<typeof useChatHistory>;
