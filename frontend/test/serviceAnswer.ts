import type { CallOutcome } from "../ai/mcp/serviceCall";

/** A service answer with its status and parsed body, as the connection screens read it. */
export const serviceAnswer = (status: number, body: unknown): CallOutcome => ({
  kind: "answer",
  ok: status >= 200 && status < 300,
  status,
  body,
});
