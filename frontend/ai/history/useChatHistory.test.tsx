import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { recordFetch, type RecordedRequest } from "../../test/fetchRecorder";
import type { StoredMessage } from "./sanitizeMessages";
import { useChatHistory } from "./useChatHistory";

const USER = "6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const STORE = "7b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e";
const CHAT = "8c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f";
const CHAT_URL = `/api/ai-chat/history/${CHAT}?organization_id=${STORE}`;
const CONFLICT =
  "Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum melanjutkan.";

interface Kept {
  id: string;
  title: string;
  updatedAt: number;
  version: number;
  messages: StoredMessage[];
}

function exchanges(count: number, from = "perangkat ini"): StoredMessage[] {
  return Array.from({ length: count }, (_, i) => [
    { role: "user" as const, content: `Pertanyaan ${i + 1} dari ${from}` },
    { role: "assistant" as const, content: `Jawaban ${i + 1} untuk ${from}` },
  ]).flat();
}

/**
 * The service's history as the network shows it: versions checked on every save. Held, it
 * answers saves and deletions only when released, so the order of what is sent shows.
 */
function historyService(initial: Kept[] = []) {
  const kept = new Map(initial.map((c) => [c.id, c]));
  let clock = 1_760_000_000_000;
  let gate: Promise<void> | null = null;
  let open: () => void = () => undefined;
  let waiting = 0;
  const answer = async (request: RecordedRequest): Promise<Response> => {
    const path = new URL(request.url, "http://localhost").pathname;
    if (path === "/api/ai-chat/history") {
      const listed = [...kept.values()].map(({ id, title, updatedAt, version }) => ({
        id,
        title,
        updatedAt,
        version,
      }));
      return Response.json(listed);
    }
    const id = path.slice("/api/ai-chat/history/".length);
    const found = kept.get(id);
    if (request.method === "GET") {
      return found ? Response.json(found) : new Response(null, { status: 404 });
    }
    if (gate) {
      waiting += 1;
      await gate;
      waiting -= 1;
    }
    if (request.method === "DELETE") {
      kept.delete(id);
      return new Response(null, { status: 204 });
    }
    const body = request.body as { version: number; title: string; messages: StoredMessage[] };
    if ((found?.version ?? 0) !== body.version) return new Response(null, { status: 409 });
    clock += 1000;
    const next = { id, title: body.title, updatedAt: clock, version: body.version + 1 };
    kept.set(id, { ...next, messages: body.messages });
    return Response.json({ ...next, messages: body.messages });
  };
  const { requests } = recordFetch(answer);
  return {
    requests,
    kept,
    writes: () => requests.filter((r) => r.method !== "GET"),
    /** Saves and deletions that reached the held service and wait for its answer. */
    held: () => waiting,
    hold() {
      gate = new Promise<void>((resolve) => {
        open = resolve;
      });
    },
    release() {
      gate = null;
      open();
    },
  };
}

async function openHistory() {
  const hook = renderHook(() => useChatHistory({ userId: USER, organizationId: STORE }));
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  return hook;
}

const answered = (messages: StoredMessage[], title = "Omzet minggu ini") => ({
  id: CHAT,
  title,
  updatedAt: Date.now(),
  messages,
});

describe("chat history save queue", () => {
  it("shows an answered conversation at once and saves it as new", async () => {
    const service = historyService();
    const { result } = await openHistory();
    service.hold();
    act(() => result.current.remember(answered(exchanges(1))));
    expect(result.current.history.map((c) => c.title)).toEqual(["Omzet minggu ini"]);
    expect(result.current.syncing).toBe(true);
    await waitFor(() => expect(service.held()).toBe(1));
    expect(service.writes()).toMatchObject([
      {
        method: "PUT",
        url: CHAT_URL,
        headers: { "content-type": "application/json", "x-tavelo-history-owner": USER },
        body: { version: 0, title: "Omzet minggu ini", messages: exchanges(1) },
      },
    ]);
    service.release();
    await waitFor(() => expect(result.current.syncing).toBe(false));
    expect(result.current.history).toMatchObject([{ id: CHAT, version: 1 }]);
    expect(result.current.syncError).toBe("");
  });

  it("saves two answers in quick succession one after the other, the second on the first's version", async () => {
    const service = historyService();
    const { result } = await openHistory();
    service.hold();
    act(() => {
      result.current.remember(answered(exchanges(1)));
      result.current.remember(answered(exchanges(2)));
    });
    await waitFor(() => expect(service.held()).toBe(1));
    expect(service.writes()).toHaveLength(1);
    service.release();
    await waitFor(() => expect(result.current.syncing).toBe(false));
    expect(service.writes().map((r) => (r.body as { version: number }).version)).toEqual([0, 1]);
    expect(service.kept.get(CHAT)).toMatchObject({ version: 2, messages: exchanges(2) });
    expect(result.current.history).toMatchObject([{ id: CHAT, version: 2 }]);
    expect(result.current.syncError).toBe("");
  });

  it("reports a change made on another device and reopens the service's copy", async () => {
    const service = historyService([
      {
        id: CHAT,
        title: "Omzet",
        updatedAt: 1_700_000_000_000,
        version: 1,
        messages: exchanges(1),
      },
    ]);
    const { result } = await openHistory();
    service.kept.set(CHAT, {
      id: CHAT,
      title: "Omzet",
      updatedAt: 1_700_000_100_000,
      version: 2,
      messages: exchanges(2, "perangkat lain"),
    });
    act(() => result.current.remember(answered(exchanges(2), "Omzet")));
    await waitFor(() => expect(result.current.syncError).toBe(CONFLICT));
    expect(result.current.storageUnavailable).toBe(true);
    expect(service.writes()).toMatchObject([{ method: "PUT", body: { version: 1 } }]);
    // The unsaved copy stays listed.
    expect(result.current.history.map((c) => c.id)).toEqual([CHAT]);

    const listed = result.current.history[0];
    if (!listed) throw new Error("conversation not listed");
    let reopened: Awaited<ReturnType<typeof result.current.load>> | undefined;
    await act(async () => {
      reopened = await result.current.load(listed);
    });
    expect(reopened).toMatchObject({ version: 2, messages: exchanges(2, "perangkat lain") });
    expect(result.current.syncError).toBe("");

    act(() => result.current.remember(answered(exchanges(3, "perangkat lain"), "Omzet")));
    await waitFor(() => expect(service.kept.get(CHAT)?.version).toBe(3));
    expect(service.writes().map((r) => (r.body as { version: number }).version)).toEqual([1, 2]);
  });

  it("deletes a conversation only after its pending save, and drops a save queued behind the deletion", async () => {
    const service = historyService();
    const { result } = await openHistory();
    service.hold();
    let removal: Promise<boolean> = Promise.resolve(false);
    act(() => {
      result.current.remember(answered(exchanges(1)));
      removal = result.current.remove(CHAT);
      result.current.remember(answered(exchanges(2)));
    });
    await waitFor(() => expect(service.held()).toBe(1));
    expect(service.writes().map((r) => r.method)).toEqual(["PUT"]);
    service.release();
    let removed = false;
    await act(async () => {
      removed = await removal;
    });
    await waitFor(() => expect(result.current.syncing).toBe(false));
    expect(removed).toBe(true);
    expect(service.writes().map((r) => `${r.method} ${r.url}`)).toEqual([
      `PUT ${CHAT_URL}`,
      `DELETE ${CHAT_URL}`,
    ]);
    expect(service.kept.size).toBe(0);
    expect(result.current.history).toEqual([]);
  });

  it("lets small saves and deletions outlive the page, but not reads or saves above 60 000 bytes", async () => {
    const service = historyService();
    const { result } = await openHistory();
    // Fewer than 33 000 characters, but two bytes each in UTF-8: above the limit only in bytes.
    const wide: StoredMessage[] = [0, 1].flatMap(() => [
      { role: "user" as const, content: "é".repeat(4000) },
      { role: "assistant" as const, content: "é".repeat(12_100) },
    ]);
    act(() => result.current.remember(answered(exchanges(1))));
    act(() => result.current.remember(answered(wide)));
    await act(async () => {
      await result.current.remove(CHAT);
    });
    expect(service.requests.map((r) => [r.method, r.keepalive])).toEqual([
      ["GET", false],
      ["PUT", true],
      ["PUT", false],
      ["DELETE", true],
    ]);
  });
});
