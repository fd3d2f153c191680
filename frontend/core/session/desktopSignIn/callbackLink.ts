// The deep link that hands a desktop sign-in back to the window:
// tavelo://oauth/callback?token=…&state=… (an Android intent link on Android).

const APP_IDENTIFIER = "studio.orvel.tavelo";
const INTENT_LINK = /^intent:\/\/([^#]*)#Intent;(?:.*?scheme=([^;]*);)?/i;

export interface CallbackParts {
  token: string;
  state: string;
}

export function buildCallbackLink(token: string, state: string): string {
  const query = new URLSearchParams({ token, state }).toString();
  const userAgent = typeof navigator === "undefined" ? "" : navigator.userAgent;
  if (/android/i.test(userAgent)) {
    return `intent://oauth/callback?${query}#Intent;scheme=tavelo;package=${APP_IDENTIFIER};end`;
  }
  return `tavelo://oauth/callback?${query}`;
}

function candidates(text: string): string[] {
  const trimmed = text.trim();
  const list = [trimmed];
  const intent = INTENT_LINK.exec(trimmed);
  if (intent) list.push(`${intent[2] || "tavelo"}://${intent[1]}`);
  if (trimmed.startsWith("oauth/callback")) list.push(`tavelo://${trimmed}`);
  return list;
}

function parseCandidate(candidate: string): CallbackParts | null {
  let url: URL;
  try {
    url = new URL(candidate);
  } catch {
    return null;
  }
  if (url.protocol !== "tavelo:") return null;
  const place = `${url.host}${url.pathname}`.replace(/\/+/g, "/");
  if (place !== "oauth/callback" && place !== "/oauth/callback") return null;
  const token = url.searchParams.get("token")?.trim() ?? "";
  const state = url.searchParams.get("state")?.trim() ?? "";
  return token && state ? { token, state } : null;
}

export function parseCallbackLink(text: string): CallbackParts | null {
  for (const candidate of candidates(text)) {
    const parts = parseCandidate(candidate);
    if (parts) return parts;
  }
  return null;
}
