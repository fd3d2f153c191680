export const REDACTED_KEY = "[kunci API disembunyikan]";

// Key characters follow each provider's documented prefix; the longest prefixes come first so
// that an Anthropic or OpenRouter key is one match, not an OpenAI-style key with a tail.
const KEY_SHAPES =
  /(?<![A-Za-z0-9_-])(?:(?:sk-ant-|sk-or-|sk-)[A-Za-z0-9_-]{12,}|AIza[A-Za-z0-9_-]{30,}|gsk_[A-Za-z0-9_-]{16,})/g;

const REDACTED_SOURCE = REDACTED_KEY.replace(/[[\]]/g, "\\$&");

// "api key: …", "API_KEY=…", "apikey = '…'", "Authorization: Bearer …": the label stays.
const LABELLED_VALUE = new RegExp(
  `\\b((?:api[ _-]?key|authorization)\\s*[:=]\\s*)(?!${REDACTED_SOURCE})(?:bearer\\s+)?(?:"[^"]*"|'[^']*'|[^\\s"',;]+)`,
  "gi",
);

/** The text with the key in use, anything shaped like a provider key, and labelled secrets hidden. */
export function redactKeys(text: string, apiKey?: string): string {
  const key = apiKey?.trim();
  let redacted = key ? text.split(key).join(REDACTED_KEY) : text;
  redacted = redacted.replace(KEY_SHAPES, REDACTED_KEY);
  return redacted.replace(LABELLED_VALUE, (_match, label: string) => `${label}${REDACTED_KEY}`);
}
