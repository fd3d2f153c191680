import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RememberedConversation } from "../history/useChatHistory";
import { useAiChat } from "./useAiChat";

// The chat against a service whose answer starts streaming and then stays open, the way a slow
// provider behaves: what the user does meanwhile decides what is kept.

const READY = {
  provider: "openai",
  format: "openai" as const,
  baseUrl: "https://api.openai.com/v1",
  model: "gpt-4o-mini",
  apiKey: "sk-test",
};
const QUESTION = "Bagaimana penjualan minggu ini?";
const KEPT = " Pertanyaan tetap ada di kolom chat.";

/** A service answer that sends one phase and one piece of text, then waits until aborted. */
function stubOpenStream() {
  const requests: AbortSignal[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (_url: string, init: RequestInit = {}) => {
      const signal = init.signal as AbortSignal;
      requests.push(signal);
      const encoder = new TextEncoder();
      const body = new ReadableStream<Uint8Array>({
        start(controller) {
          for (const event of [
            { type: "status", phase: "receiving_answer" },
            { type: "delta", text: "Omzet toko " },
          ]) {
            controller.enqueue(encoder.encode(`data: ${JSON.stringify(event)}\n\n`));
          }
          signal.addEventListener("abort", () => controller.error(signal.reason));
        },
      });
      return new Response(body, { headers: { "content-type": "text/event-stream" } });
    }),
  );
  return requests;
}

function askQuestionNow(onAnswered?: (c: RememberedConversation) => void) {
  const hook = renderHook(() => useAiChat("store-1", onAnswered));
  act(() => {
    hook.result.current.changeSettings(READY);
    hook.result.current.setInput(QUESTION);
  });
  act(() => void hook.result.current.send());
  return hook;
}

async function askAndWaitForText(onAnswered?: (c: RememberedConversation) => void) {
  const hook = askQuestionNow(onAnswered);
  await waitFor(() => expect(hook.result.current.streamed).toBe("Omzet toko "));
  return hook;
}

beforeEach(() => {
  vi.stubEnv("VITE_TAVELO_API_BASE", "http://127.0.0.1:8780");
});

afterEach(() => {
  vi.useRealTimers();
});

describe("a chat whose answer is still streaming", () => {
  it("gives up after 95 seconds, says so and keeps the question", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const requests = stubOpenStream();
    // The clock only moves when told, so nothing here may wait on a timer of its own.
    const hook = askQuestionNow();

    await act(() => vi.advanceTimersByTimeAsync(94_999));
    expect(hook.result.current.streamed).toBe("Omzet toko ");
    expect(hook.result.current.inFlight).toBe(true);
    expect(hook.result.current.error).toBeNull();

    await act(() => vi.advanceTimersByTimeAsync(1));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(hook.result.current.inFlight).toBe(false);
    expect(requests[0]?.aborted).toBe(true);
    expect(hook.result.current.error).toBe(
      `AI membutuhkan waktu terlalu lama. Pertanyaan Anda tetap tersedia untuk dikirim ulang.${KEPT}`,
    );
    expect(hook.result.current.input).toBe(QUESTION);
    expect(hook.result.current.messages).toEqual([]);
  });

  it("stops on request without a message, keeping the question for another try", async () => {
    const requests = stubOpenStream();
    const hook = await askAndWaitForText();

    act(() => hook.result.current.stop());
    expect(requests[0]?.aborted).toBe(true);
    expect(hook.result.current.inFlight).toBe(false);
    expect(hook.result.current.streamed).toBe("");
    expect(hook.result.current.error).toBeNull();
    expect(hook.result.current.input).toBe(QUESTION);
    expect(hook.result.current.messages).toEqual([]);
  });

  it("keeps the question and the text that arrived when a new chat starts", async () => {
    const requests = stubOpenStream();
    const remembered: RememberedConversation[] = [];
    const hook = await askAndWaitForText((conversation) => remembered.push(conversation));
    const streamingId = hook.result.current.conversationId;

    act(() => hook.result.current.newChat());
    expect(requests[0]?.aborted).toBe(true);
    expect(remembered).toEqual([
      {
        id: streamingId,
        title: QUESTION,
        updatedAt: expect.any(Number),
        messages: [
          { role: "user", content: QUESTION },
          { role: "assistant", content: "Omzet toko " },
        ],
      },
    ]);
    expect(hook.result.current.conversationId).not.toBe(streamingId);
    expect(hook.result.current.messages).toEqual([]);
    expect(hook.result.current.inFlight).toBe(false);
  });
});

describe("a chat whose answer has arrived", () => {
  /** A service that answers every question at once with the same finished text. */
  function stubFinishedAnswers() {
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => {
        const events = [{ type: "done", result: { message: "Omzet naik." } }];
        const body = events.map((event) => `data: ${JSON.stringify(event)}\n\n`).join("");
        return new Response(body, { headers: { "content-type": "text/event-stream" } });
      }),
    );
  }

  it("hands each answer to the history under the conversation it belongs to", async () => {
    stubFinishedAnswers();
    const remembered: RememberedConversation[] = [];
    const hook = askQuestionNow((conversation) => remembered.push(conversation));
    await waitFor(() => expect(remembered).toHaveLength(1));
    const firstId = hook.result.current.conversationId;

    act(() => hook.result.current.newChat());
    const secondId = hook.result.current.conversationId;
    act(() => hook.result.current.setInput("Produk apa yang stoknya menipis?"));
    act(() => void hook.result.current.send());
    await waitFor(() => expect(remembered).toHaveLength(2));

    expect(secondId).not.toBe(firstId);
    expect(remembered.map(({ id, title }) => ({ id, title }))).toEqual([
      { id: firstId, title: QUESTION },
      { id: secondId, title: "Produk apa yang stoknya menipis?" },
    ]);
    expect(remembered[1]?.messages).toEqual([
      { role: "user", content: "Produk apa yang stoknya menipis?" },
      { role: "assistant", content: "Omzet naik." },
    ]);
  });
});
