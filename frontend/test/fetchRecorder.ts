import { vi } from "vitest";

export interface RecordedRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: unknown;
  /** Whether the request may outlive the page. */
  keepalive: boolean;
}

type Responder = (request: RecordedRequest) => Response | Promise<Response>;

/**
 * Replaces the global fetch by a recorder that answers with the given responder, so a test
 * sees exactly what the client would have sent over the network.
 */
export function recordFetch(responder: Responder = () => Response.json({})) {
  const requests: RecordedRequest[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    init.signal?.throwIfAborted();
    const request: RecordedRequest = {
      url: String(input instanceof Request ? input.url : input),
      method: init.method ?? "GET",
      headers: Object.fromEntries(new Headers(init.headers).entries()),
      body: typeof init.body === "string" ? JSON.parse(init.body) : init.body,
      keepalive: init.keepalive ?? false,
    };
    requests.push(request);
    return responder(request);
  });
  vi.stubGlobal("fetch", fetchMock);
  return { requests, fetchMock };
}
