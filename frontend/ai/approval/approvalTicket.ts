// The approval ticket is signed by the service; the page reads only its payload (the part
// before the first dot) to show who asks and for what. The service checks the rest.

export interface TicketPayload {
  exp: number;
  /** The application's own claim: anyone may register any name. */
  clientName: string | null;
  /** Where an approval sends the grant: the host of the application's redirect address. */
  redirectHost: string | null;
  scope: string | null;
}

function decodeBase64Url(text: string): string {
  const base64 = text.replace(/-/g, "+").replace(/_/g, "/");
  const padded = base64 + "=".repeat((4 - (base64.length % 4)) % 4);
  const bytes = Uint8Array.from(atob(padded), (char) => char.charCodeAt(0));
  return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
}

function optionalText(value: unknown): string | null | undefined {
  if (value === undefined) return null;
  return typeof value === "string" ? value : undefined;
}

/** The ticket's payload, or null when the ticket is missing or has another shape. */
export function readTicket(ticket: string | null): TicketPayload | null {
  if (!ticket) return null;
  let payload: unknown;
  try {
    payload = JSON.parse(decodeBase64Url(ticket.split(".", 1)[0] ?? ""));
  } catch {
    return null;
  }
  if (typeof payload !== "object" || payload === null || Array.isArray(payload)) return null;
  const record = payload as Record<string, unknown>;
  const clientName = optionalText(record.client_name);
  const redirectHost = optionalText(record.redirect_host);
  const scope = optionalText(record.scope);
  if (typeof record.exp !== "number" || !Number.isFinite(record.exp)) return null;
  if (clientName === undefined || redirectHost === undefined || scope === undefined) return null;
  return { exp: record.exp, clientName, redirectHost, scope };
}

/** A ticket that can still be decided: readable and not past its expiry. */
export function liveTicket(ticket: string | null, now: number): TicketPayload | null {
  const payload = readTicket(ticket);
  if (!payload || payload.exp === 0 || payload.exp < now) return null;
  return payload;
}

export const WRITE_SCOPE = "tavelo:write";

export function grantsWrite(payload: TicketPayload): boolean {
  return payload.scope?.includes(WRITE_SCOPE) ?? false;
}
