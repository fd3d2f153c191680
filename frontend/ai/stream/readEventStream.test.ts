import { describe, expect, it } from "vitest";
import { readEventStream } from "./readEventStream";

function streamOf(chunks: (string | Uint8Array)[]): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) {
        controller.enqueue(typeof chunk === "string" ? encoder.encode(chunk) : chunk);
      }
      controller.close();
    },
  });
}

async function collect(chunks: (string | Uint8Array)[], limit?: number) {
  const events: [string, string][] = [];
  await readEventStream(
    streamOf(chunks),
    undefined,
    (name, data) => {
      events.push([name, data]);
      return true;
    },
    limit,
  );
  return events;
}

describe("readEventStream", () => {
  it.each<[string, string[], [string, string][]]>([
    ["LF line ends", ["data: a\n\n"], [["message", "a"]]],
    ["CR LF line ends", ["data: a\r\n\r\n"], [["message", "a"]]],
    ["CR line ends", ["data: a\r\r"], [["message", "a"]]],
    ["CR LF split across chunks", ["data: a\r", "\ndata: b\r", "\n\r\n"], [["message", "a\nb"]]],
    [
      "data with and without the space",
      ["data:x\n\ndata: x\n\n"],
      [
        ["message", "x"],
        ["message", "x"],
      ],
    ],
    ["named event, trimmed name", ["event:  status \ndata: {}\n\n"], [["status", "{}"]]],
    [
      "name resets after each event",
      ["event: a\ndata: 1\n\ndata: 2\n\n"],
      [
        ["a", "1"],
        ["message", "2"],
      ],
    ],
    ["comments, id and retry ignored", [": hi\nid: 4\nretry: 10\ndata: z\n\n"], [["message", "z"]]],
    ["event without data is not dispatched", ["event: a\n\ndata: b\n\n"], [["message", "b"]]],
    ["JSON split over two data lines", ['data: {"a":\ndata: 1}\n\n'], [["message", '{"a":\n1}']]],
    [
      "event without the closing empty line is dropped",
      ["data: a\n\ndata: b\n"],
      [["message", "a"]],
    ],
    ["unterminated last line is dropped", ["data: a\n\ndata: b"], [["message", "a"]]],
    ["split in the middle of a line", ["da", "ta: hel", "lo\n", "\n"], [["message", "hello"]]],
  ])("%s", async (_label, chunks, expected) => {
    expect(await collect(chunks)).toEqual(expected);
  });

  it("joins a UTF-8 character split across chunks", async () => {
    const bytes = new TextEncoder().encode("data: Rp 1.000 – ok\n\n");
    const dash = bytes.indexOf(0xe2);
    expect(await collect([bytes.slice(0, dash + 1), bytes.slice(dash + 1)])).toEqual([
      ["message", "Rp 1.000 – ok"],
    ]);
  });

  it.each<[string, (string | Uint8Array)[], number | undefined, string]>([
    ["total bytes above the limit", ["data: 12345\n\n", "data: 6\n\n"], 16, "Stream too large"],
    [
      "one event of more than 131072 characters",
      [`data: ${"x".repeat(131_072)}\n\n`],
      undefined,
      "Stream event too large",
    ],
    [
      "many lines that add up past the event limit",
      [`data: ${"y".repeat(70_000)}\n`, `data: ${"y".repeat(70_000)}\n\n`],
      undefined,
      "Stream event too large",
    ],
    ["more than 20000 events", ["data: 1\n\n".repeat(20_001)], undefined, "Too many stream events"],
  ])("fails on %s", async (_label, chunks, limit, message) => {
    await expect(collect(chunks, limit)).rejects.toThrow(message);
  });

  it("accepts exactly 20000 events and exactly the byte limit", async () => {
    const text = "data: 1\n\n".repeat(20_000);
    expect(await collect([text], text.length)).toHaveLength(20_000);
  });

  it("fails without a body", async () => {
    await expect(readEventStream(null, undefined, () => true)).rejects.toThrow(
      "Missing event stream",
    );
  });

  it("stops when the handler answers false", async () => {
    const seen: string[] = [];
    await readEventStream(streamOf(["data: 1\n\ndata: 2\n\n"]), undefined, (_n, data) => {
      seen.push(data);
      return false;
    });
    expect(seen).toEqual(["1"]);
  });

  it("ends with the abort's reason while waiting for data", async () => {
    const controller = new AbortController();
    const body = new ReadableStream<Uint8Array>({
      start(c) {
        c.enqueue(new TextEncoder().encode("data: 1\n\n"));
      },
    });
    const reading = readEventStream(body, controller.signal, () => {
      controller.abort(new Error("stopped by user"));
      return true;
    });
    await expect(reading).rejects.toThrow("stopped by user");
  });
});
