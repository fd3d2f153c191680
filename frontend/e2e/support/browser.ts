import { chromium, type Browser } from "playwright-core";

// Debian's Chromium, headless, with everything that would reach beyond loopback switched
// off; names other than loopback do not resolve, so the hosted fonts fail fast and the page
// shows its fallback fonts, as on an offline desktop. Each launch gets a fresh temporary
// profile (user-data-dir) from Playwright.

const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-default-apps",
  "--no-first-run",
  "--no-default-browser-check",
  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost",
];

export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.TAVELO_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
  });
}
