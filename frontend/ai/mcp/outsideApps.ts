import { requireApiBase } from "../../core/config/endpoints";
import { outsideAppAddresses } from "./outsideAppAddresses";

export const CHATGPT = "ChatGPT / Codex";
export const CURSOR = "Cursor";
export const CLAUDE = "Claude";

export const OUTSIDE_APPS = [CHATGPT, CURSOR, CLAUDE] as const;
export type OutsideApp = (typeof OUTSIDE_APPS)[number];

export const INSTRUCTIONS: Record<OutsideApp, string> = {
  [CHATGPT]:
    "Buat plugin Tavelo di akun ChatGPT Anda sendiri. Tombol ini menyalin URL server dan membuka Plugins; lanjutkan pembuatan dan pemasangan di ChatGPT. Masuk dengan akun Tavelo Anda saat diminta. Tidak perlu API key.",
  [CURSOR]:
    "Klik Connect untuk membuka pemasangan server MCP di Cursor. Sesudah terpasang, masuk ke Tavelo dan pilih toko saat diminta.",
  [CLAUDE]:
    "Buka Customize → Connectors → Add custom connector, tempel URL di bawah, lalu masuk ke Tavelo dan pilih toko. Konektor khusus memerlukan akun atau izin workspace Claude yang mendukungnya.",
};

const CURSOR_INSTALL_LINK = "cursor://anysphere.cursor-deeplink/mcp/install";

export function isOutsideApp(value: unknown): value is OutsideApp {
  return (OUTSIDE_APPS as readonly unknown[]).includes(value);
}

/** The name the short texts use: ChatGPT's entry also covers Codex. */
export function shortName(app: OutsideApp): string {
  return app === CHATGPT ? "ChatGPT" : app;
}

export function connectLabel(app: OutsideApp): string {
  return app === CHATGPT ? "Hubungkan ChatGPT" : `Connect ${app}`;
}

/** The same address in the host and in the browser: outside applications reach the API origin. */
export function mcpServerUrl(): string {
  return `${requireApiBase()}/mcp`;
}

function base64Utf8(text: string): string {
  let binary = "";
  for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
  return btoa(binary);
}

export function cursorInstallLink(serverUrl: string): string {
  const config = base64Utf8(JSON.stringify({ url: serverUrl }));
  return `${CURSOR_INSTALL_LINK}?name=tavelo&config=${encodeURIComponent(config)}`;
}

export function launchLink(app: OutsideApp, serverUrl: string): string {
  const addresses = outsideAppAddresses();
  if (app === CURSOR) return cursorInstallLink(serverUrl);
  return app === CHATGPT ? addresses.chatGptPlugins : addresses.claudeConnectors;
}

const WORD_RULES: ReadonlyArray<[readonly string[], OutsideApp]> = [
  [["chatgpt", "codex", "openai"], CHATGPT],
  [["cursor"], CURSOR],
  [["claude", "anthropic"], CLAUDE],
];

/** The application a connection belongs to, read from whole words of its name. */
export function appOfConnection(name: string): OutsideApp | null {
  const words = new Set(name.toLowerCase().split(/[^\p{L}\p{N}]+/u));
  for (const [names, app] of WORD_RULES) {
    if (names.some((word) => words.has(word))) return app;
  }
  return null;
}
