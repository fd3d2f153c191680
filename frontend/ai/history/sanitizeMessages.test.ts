import { describe, expect, it } from "vitest";
import { sanitizeMessages, storedMessages } from "./sanitizeMessages";

const HIDDEN = "[kunci API disembunyikan]";
const OPENAI = "sk-proj-Q1w2E3r4T5y6U7i8";
const ANTHROPIC = "sk-ant-api03-Zx9Cv8Bn7Mm6Lk5J";
const GOOGLE = "AIzaSyD-0123456789abcdefghijklmnopqr";

const GROQ = "gsk_0123456789abcdef";
// At their longest, so that the longer redaction text must be cut again.
const chart = {
  id: "sales_trend",
  type: "line",
  unit: "idr",
  title: `Tren ${GOOGLE}`,
  description: `${"d".repeat(219)} ${GROQ}`,
  note: `${"n".repeat(479)} ${GROQ}`,
  labels: ["2026-01-01", `${"l".repeat(179)} ${GROQ}`],
  series: [{ name: `Omzet ${ANTHROPIC}`, values: [1, 2] }],
};

describe("sanitizeMessages", () => {
  it("hides keys of every provider's shape and the key in use from every text", () => {
    const [question, answer] = sanitizeMessages(
      [
        {
          role: "user" as const,
          content: `OpenAI ${OPENAI}, Anthropic ${ANTHROPIC}, Google ${GOOGLE}, mine kunci-ku-77`,
          files: ["struk.pdf"],
        },
        { role: "assistant" as const, content: `Jangan bagikan ${OPENAI}`, charts: [chart] },
      ],
      "kunci-ku-77",
    );
    expect(question?.content).toBe(
      `OpenAI ${HIDDEN}, Anthropic ${HIDDEN}, Google ${HIDDEN}, mine ${HIDDEN}`,
    );
    expect(question?.files).toEqual(["struk.pdf"]);
    expect(answer?.content).toBe(`Jangan bagikan ${HIDDEN}`);
    const kept = answer?.charts as (typeof chart)[];
    expect(kept[0]?.title).toBe(`Tren ${HIDDEN}`);
    expect(kept[0]?.series[0]?.name).toBe(`Omzet ${HIDDEN}`);
    expect(kept[0]?.description).toBe(`${"d".repeat(219)} ${HIDDEN}`.slice(0, 240));
    expect(kept[0]?.note).toBe(`${"n".repeat(479)} ${HIDDEN}`.slice(0, 500));
    expect(kept[0]?.labels[1]).toBe(`${"l".repeat(179)} ${HIDDEN}`.slice(0, 200));
  });

  it.each([
    ["user content", "user" as const, 4500, 4000],
    ["assistant content", "assistant" as const, 13_000, 12_100],
    ["short content", "user" as const, 10, 10],
  ])("cuts %s", (_name, role, length, expected) => {
    const [message] = sanitizeMessages([{ role, content: "x".repeat(length) }]);
    expect(message?.content).toHaveLength(expected);
  });

  it("keeps the last 40 messages, drops invalid charts and marks only reopened drafts", () => {
    const many = Array.from({ length: 44 }, (_, i) => ({
      role: i % 2 === 0 ? ("user" as const) : ("assistant" as const),
      content: `pesan ${i}`,
    }));
    const kept = sanitizeMessages(many);
    expect(kept).toHaveLength(40);
    expect(kept[0]?.content).toBe("pesan 4");

    const [withDrafts, hadThem, none] = sanitizeMessages([
      { role: "assistant" as const, content: "a", drafts: [{ kind: "expense" }], charts: [{}] },
      { role: "assistant" as const, content: "b", hadDrafts: true },
      { role: "assistant" as const, content: "c", drafts: [], hadDrafts: false },
    ]);
    // A live answer shows its drafts; the note about earlier drafts is for reopened ones.
    expect(withDrafts).not.toHaveProperty("hadDrafts");
    expect(withDrafts?.drafts).toEqual([{ kind: "expense" }]);
    expect(withDrafts).not.toHaveProperty("charts");
    expect(hadThem?.hadDrafts).toBe(true);
    expect(none).not.toHaveProperty("hadDrafts");
  });

  it("stores only role, content, charts and the drafts mark", () => {
    const shown = sanitizeMessages([
      { role: "user" as const, content: "Lihat lampiran", files: ["rahasia.csv"] },
      { role: "assistant" as const, content: "Ok", drafts: [{ kind: "sale" }], charts: [chart] },
    ]);
    const stored = storedMessages(shown);
    expect(stored[0]).toEqual({ role: "user", content: "Lihat lampiran" });
    expect(Object.keys(stored[1] ?? {}).sort()).toEqual(["charts", "content", "hadDrafts", "role"]);
    expect(stored[1]?.hadDrafts).toBe(true);
    expect(storedMessages([{ role: "assistant", content: "b", hadDrafts: true }])).toEqual([
      { role: "assistant", content: "b", hadDrafts: true },
    ]);
    expect(storedMessages([{ role: "assistant", content: "c", drafts: [] }])).toEqual([
      { role: "assistant", content: "c" },
    ]);
  });
});
