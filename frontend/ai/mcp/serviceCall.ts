import { apiUrl } from "../../core/http/apiUrl";
import { authHeaders } from "../../core/http/authHeaders";
import { AI_CONNECT_TIMEOUT_MS } from "../../core/http/timeouts";

// The connection screens talk to the service directly: their calls make no sense offline, so
// they bypass the offline routing and read every way a call can end as a value.

export type CallOutcome =
  | { kind: "answer"; ok: boolean; status: number; body: unknown }
  | { kind: "timeout" }
  | { kind: "unreachable" };

export interface ServiceCall {
  method?: "GET" | "POST" | "DELETE";
  path: string;
  body?: unknown;
}

async function readBody(response: Response): Promise<unknown> {
  const text = await response.text();
  if (!text) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export async function callService(call: ServiceCall): Promise<CallOutcome> {
  try {
    const json = { accept: "application/json" };
    const headers = await authHeaders(
      call.body === undefined ? json : { ...json, "content-type": "application/json" },
    );
    const response = await fetch(apiUrl(call.path), {
      method: call.method ?? "GET",
      headers,
      body: call.body === undefined ? undefined : JSON.stringify(call.body),
      cache: "no-store",
      signal: AbortSignal.timeout(AI_CONNECT_TIMEOUT_MS),
    });
    return {
      kind: "answer",
      ok: response.ok,
      status: response.status,
      body: await readBody(response),
    };
  } catch (error) {
    if (error instanceof Error && error.name === "TimeoutError") return { kind: "timeout" };
    return { kind: "unreachable" };
  }
}
