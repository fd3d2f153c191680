/** Marks a response that the device made instead of the service. */
export const LOCAL_HEADER = "X-Tavelo-Local";

export function localResponse(body: unknown, status = 200): Response {
  return new Response(status === 204 ? null : JSON.stringify(body), {
    status,
    headers: { "Content-Type": "application/json", [LOCAL_HEADER]: "1" },
  });
}
