import { describe, expect, it } from "vitest";
import { HistoryError } from "./historyError";
import { historyList, readConversation, readConversationList } from "./storedConversation";

const ID = "0b7e8c1a-3f2d-4e5b-9a6c-7d8e9f0a1b2c";
const pair = [
  { role: "user", content: "Halo" },
  { role: "assistant", content: "Hai", hadDrafts: true },
];
const good = { id: ID, title: "Halo", updatedAt: 1700000000000, version: 2, messages: pair };

function status(read: () => unknown): number | null {
  try {
    read();
    return null;
  } catch (failure) {
    return failure instanceof HistoryError ? failure.status : -1;
  }
}

describe("readConversation", () => {
  it("accepts a stored conversation and hides keys again", () => {
    const read = readConversation(
      { ...good, messages: [{ role: "user", content: "sk-ant-aaaaaaaaaaaaaaaa" }, pair[1]] },
      true,
    );
    expect(read.messages?.[0]?.content).toBe("[kunci API disembunyikan]");
    expect(read.messages?.[1]?.hadDrafts).toBe(true);
  });

  it.each([
    ["not an object", []],
    ["id not a UUID", { ...good, id: "abc" }],
    ["title too long", { ...good, title: "t".repeat(121) }],
    ["updatedAt not finite", { ...good, updatedAt: Infinity }],
    ["version 0", { ...good, version: 0 }],
    ["version not whole", { ...good, version: 1.5 }],
    ["odd number of messages", { ...good, messages: [...pair, pair[0]] }],
    ["starts with the assistant", { ...good, messages: [pair[1], pair[0]] }],
    ["one message", { ...good, messages: [pair[0]] }],
    ["extra member", { ...good, messages: [{ ...pair[0], files: ["a.pdf"] }, pair[1]] }],
    ["blank content", { ...good, messages: [{ role: "user", content: " " }, pair[1]] }],
    [
      "user content too long",
      { ...good, messages: [{ role: "user", content: "x".repeat(4001) }, pair[1]] },
    ],
    ["hadDrafts not boolean", { ...good, messages: [pair[0], { ...pair[1], hadDrafts: "ya" }] }],
    ["invalid chart", { ...good, messages: [pair[0], { ...pair[1], charts: [{ id: "x" }] }] }],
  ])("refuses %s as malformed (502)", (_name, value) => {
    expect(status(() => readConversation(value, true))).toBe(502);
  });

  it("refuses a list of 31 conversations", () => {
    const entry = { id: ID, title: "a", updatedAt: 1, version: 1 };
    expect(status(() => readConversationList(Array(30).fill(entry)))).toBeNull();
    expect(status(() => readConversationList(Array(31).fill(entry)))).toBe(502);
  });
});

describe("historyList", () => {
  it("keeps the later entry of an id, newest first, at most 30", () => {
    const entries = Array.from({ length: 32 }, (_, i) => ({
      id: `id-${i}`,
      title: `t${i}`,
      updatedAt: i,
      version: 1,
    }));
    const list = historyList([
      ...entries,
      { id: "id-0", title: "baru", updatedAt: 100, version: 2 },
    ]);
    expect(list).toHaveLength(30);
    expect(list[0]).toMatchObject({ id: "id-0", title: "baru" });
    expect(list[1]?.id).toBe("id-31");
    expect(list.some((c) => c.id === "id-1")).toBe(false);
  });
});
