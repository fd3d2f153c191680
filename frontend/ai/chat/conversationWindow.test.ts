import { describe, expect, it } from "vitest";
import { conversationWindow, type WindowMessage } from "./conversationWindow";

function messages(count: number, size = 10): WindowMessage[] {
  return Array.from({ length: count }, (_, i) => ({
    role: i % 2 === 0 ? "user" : "assistant",
    content: `${i}`.padEnd(size, "x"),
  }));
}

describe("conversationWindow", () => {
  it("sends the last 18 of 19 messages and the question", () => {
    const window = conversationWindow(messages(19), "Q");
    expect(window).toHaveLength(19);
    expect(window[0]?.content.startsWith("1x")).toBe(true);
    expect(window.at(-1)).toEqual({ role: "user", content: "Q" });
  });

  it("cuts each message to 4000 characters", () => {
    const window = conversationWindow([{ role: "user", content: "a".repeat(5000) }], "Q");
    expect(window[0]?.content).toHaveLength(4000);
  });

  it.each<[number, number, number]>([
    // messages of 4000 characters, question length, messages kept
    [6, 4000, 4],
    [4, 0, 4],
    [6, 1, 4],
    [2, 16_001, 0],
  ])("drops pairs from the front until it fits: %i messages, question %i", (count, q, kept) => {
    const window = conversationWindow(messages(count, 4000), "q".repeat(q));
    expect(window).toHaveLength(kept + 1);
  });
});
