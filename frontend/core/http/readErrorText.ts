const MESSAGE_MEMBERS = ["detail", "message", "error"] as const;

function messageOf(body: unknown): string | undefined {
  if (typeof body !== "object" || body === null) return undefined;
  const record = body as Record<string, unknown>;
  for (const member of MESSAGE_MEMBERS) {
    const value = record[member];
    if (typeof value === "string") return value;
  }
  return undefined;
}

async function bodyJson(response: Response): Promise<unknown> {
  const text = await response.text().catch(() => "");
  if (!text) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The text to show for a failed response: its detail, message or error text, else the fallback. */
export async function readErrorText(response: Response, fallback: string): Promise<string> {
  return messageOf(await bodyJson(response)) ?? fallback;
}

/** The failed response's `error` member when it is a string, else the fallback. */
export async function readErrorMember(response: Response, fallback: string): Promise<string> {
  const body = await bodyJson(response);
  if (typeof body !== "object" || body === null) return fallback;
  const error = (body as Record<string, unknown>).error;
  return typeof error === "string" && error ? error : fallback;
}
