export const DEFAULT_STREAM_BYTE_LIMIT = 2_097_152;
export const MAX_EVENT_CHARACTERS = 131_072;
export const MAX_STREAM_EVENTS = 20_000;

/** Answers false to stop reading. */
export type StreamEventHandler = (name: string, data: string) => boolean;

/**
 * Reads a server-sent event stream incrementally, bounded in total bytes, per-event size and
 * event count so that a misbehaving server cannot exhaust the page's memory.
 */
export async function readEventStream(
  body: ReadableStream<Uint8Array> | null | undefined,
  signal: AbortSignal | undefined,
  onEvent: StreamEventHandler,
  byteLimit = DEFAULT_STREAM_BYTE_LIMIT,
): Promise<void> {
  if (!body) throw new Error("Missing event stream");
  const reader = body.getReader();
  const decoder = new TextDecoder("utf-8");
  const cancel = () => void reader.cancel(signal?.reason).catch(() => undefined);
  signal?.addEventListener("abort", cancel, { once: true });

  let buffer = "";
  let total = 0;
  let events = 0;
  let name = "";
  let data: string[] = [];
  let eventLength = 0;
  let stopped = false;

  const checkAbort = () => {
    if (signal?.aborted) throw signal.reason;
  };

  const handleLine = (line: string) => {
    eventLength += line.length;
    if (eventLength > MAX_EVENT_CHARACTERS) throw new Error("Stream event too large");
    if (line === "") {
      if (data.length > 0) {
        events += 1;
        if (events > MAX_STREAM_EVENTS) throw new Error("Too many stream events");
        if (onEvent(name || "message", data.join("\n")) === false) stopped = true;
      }
      name = "";
      data = [];
      eventLength = 0;
      return;
    }
    if (line.startsWith("event:")) {
      name = line.slice(6).trim();
    } else if (line.startsWith("data:")) {
      const value = line.slice(5);
      data.push(value.startsWith(" ") ? value.slice(1) : value);
    }
  };

  const takeLines = (ended: boolean) => {
    let start = 0;
    while (!stopped) {
      const cr = buffer.indexOf("\r", start);
      const lf = buffer.indexOf("\n", start);
      const end = cr === -1 ? lf : lf === -1 ? cr : Math.min(cr, lf);
      if (end === -1) break;
      // A CR that ends the buffer may be the first half of CR LF still on its way.
      if (end === cr && end === buffer.length - 1 && !ended) break;
      const width = end === cr && buffer[end + 1] === "\n" ? 2 : 1;
      handleLine(buffer.slice(start, end));
      start = end + width;
    }
    buffer = buffer.slice(start);
    if (!stopped && buffer.length + eventLength > MAX_EVENT_CHARACTERS) {
      throw new Error("Stream event too large");
    }
  };

  try {
    for (;;) {
      checkAbort();
      const { done, value } = await reader.read();
      checkAbort();
      if (done) {
        buffer += decoder.decode();
        takeLines(true);
        return;
      }
      total += value.byteLength;
      if (total > byteLimit) throw new Error("Stream too large");
      buffer += decoder.decode(value, { stream: true });
      takeLines(false);
      if (stopped) return;
    }
  } finally {
    signal?.removeEventListener("abort", cancel);
    if (stopped) cancel();
    reader.releaseLock();
  }
}
