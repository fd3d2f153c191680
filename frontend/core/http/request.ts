import { apiFetch } from "./apiFetch";
import { apiUrl } from "./apiUrl";
import { authHeaders } from "./authHeaders";
import { readErrorMember, readErrorText } from "./readErrorText";

// The one calling pattern of every REST operation: headers, URL, send, failure text, JSON.

/** Turns a failed response into the text to show. */
export type FailureText = (response: Response) => Promise<string>;

export const fixedText =
  (text: string): FailureText =>
  async () =>
    text;
export const errorText =
  (fallback: string): FailureText =>
  (response) =>
    readErrorText(response, fallback);
export const errorMember =
  (fallback: string): FailureText =>
  (response) =>
    readErrorMember(response, fallback);

export type QueryValue = string | number | null | undefined;

export interface ServiceRequest {
  method?: "GET" | "POST" | "PATCH" | "DELETE";
  path: string;
  query?: Record<string, QueryValue>;
  /** Sent as JSON. */
  body?: unknown;
  /** Sent as a multipart form instead of JSON. */
  form?: FormData;
  signal?: AbortSignal;
  /** List and page reads also refuse an aborted signal before the headers are built. */
  checkSignalFirst?: boolean;
  failure: FailureText;
  /** Text when no response arrives at all (network or offline-layer failure); else that error. */
  unreachable?: string;
}

const JSON_TYPE = "application/json";

export function pathSegment(value: string | number): string {
  return encodeURIComponent(String(value));
}

export function withQuery(path: string, query: Record<string, QueryValue> = {}): string {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value !== undefined && value !== null) params.append(name, String(value));
  }
  const text = params.toString();
  return text ? `${path}?${text}` : path;
}

function isAbort(error: unknown, signal: AbortSignal | undefined): boolean {
  return signal?.aborted === true || (error instanceof Error && error.name === "AbortError");
}

async function send(request: ServiceRequest): Promise<Response> {
  const { signal } = request;
  if (request.checkSignalFirst) signal?.throwIfAborted();
  const hasJsonBody = request.body !== undefined;
  const headers = await authHeaders(
    hasJsonBody ? { accept: JSON_TYPE, "content-type": JSON_TYPE } : { accept: JSON_TYPE },
  );
  signal?.throwIfAborted();
  const url = apiUrl(withQuery(request.path, request.query));
  const init: RequestInit = {
    method: request.method ?? "GET",
    headers,
    body: hasJsonBody ? JSON.stringify(request.body) : request.form,
    signal,
  };
  let response: Response;
  try {
    response = await apiFetch(url, init);
  } catch (error) {
    if (request.unreachable === undefined || isAbort(error, signal)) throw error;
    throw new Error(request.unreachable);
  }
  if (!response.ok) throw new Error(await request.failure(response));
  return response;
}

/** Sends the request and returns its parsed JSON body (null for an empty body). */
export async function requestJson<T>(request: ServiceRequest): Promise<T> {
  const response = await send(request);
  const text = await response.text();
  return (text ? JSON.parse(text) : null) as T;
}

/** Sends the request for its effect only. */
export async function requestVoid(request: ServiceRequest): Promise<void> {
  await send(request);
}
