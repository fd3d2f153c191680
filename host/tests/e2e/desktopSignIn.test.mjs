// Desktop sign-in through the system browser: the window starts it, headless Chromium plays the
// default browser on the web edition with the service's development sign-in page, and the
// tavelo: link comes back through xdg-open to the desktop entry, which starts the host's own
// executable as a second instance that hands the link to the running window. Then the links
// that must never sign anyone in.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadClientModules } from './clientModules.mjs';
import { hostEnvironment, installUrlHandlers, openedUrls } from './hostEnvironment.mjs';
import { apiOrigin, startService, webOrigin } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const hostBin = process.env.TAVELO_HOST_BIN;
const appOrigin = 'tavelo-app://localhost';
const REFUSED = 'Login Google tidak dapat diverifikasi. Silakan coba lagi.';
const BROWSER_NOTE = 'Pilih akun Google di browser, lalu ketuk Buka Tavelo untuk menyelesaikan login.';

let temp;
let service;
let driver;
let hostEnv;
let client;
let browser;

const byXpath = (xpath) => driver.find('xpath', xpath);
const googleButton = "//button[normalize-space(.)='Lanjutkan dengan Google']";
const sessionToken = () => driver.run("return localStorage.getItem('tavelo.session.token');");
const stateFile = () => path.join(hostEnv.XDG_DATA_HOME, 'studio.orvel.tavelo', 'oauth-state.txt');
const screenText = (testId) =>
  driver.run(`return document.querySelector('[data-testid=${testId}]')?.textContent ?? null;`);

async function emailOfToken(token) {
  const response = await fetch(`${apiOrigin}/users/me`, { headers: { Authorization: `Bearer ${token}` } });
  return response.ok ? (await response.json()).email : null;
}

/** A fresh sign-in screen in the window, nobody signed in. */
async function signedOutScreen() {
  await driver.navigate(`${appOrigin}/login`);
  // A window just started may still be moving to its first screen, which unloads the page under
  // the script; the clearing is safe to repeat.
  await waitFor(
    () => driver.run("localStorage.clear(); await window.__TAVELO__.invoke('clear_oauth_state'); return true;"),
    { what: 'the stored sign-in to be cleared' },
  );
  await driver.navigate(`${appOrigin}/login`);
  await waitFor(() => byXpath(googleButton), { what: 'the sign-in screen', timeoutMs: 30000 });
}

/** Presses the Google button; returns the state of the page the window opened in the browser. */
async function startInWindow() {
  const before = openedUrls(temp).length;
  await driver.click(await byXpath(googleButton));
  const opened = await waitFor(() => openedUrls(temp)[before], { what: 'the browser to be opened' });
  const page = new URL(opened);
  assert.equal(`${page.origin}${page.pathname}`, `${webOrigin}/auth/desktop-sign-in`);
  assert.equal(await waitFor(() => screenText('sign-in-note'), { what: 'the note' }), BROWSER_NOTE);
  return { page: opened, state: page.searchParams.get('state') };
}

/** The browser half: signs in on the development provider's page; returns the tavelo: link. */
async function signInInBrowser(pageUrl, email) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(pageUrl);
    await page.waitForURL('**/auth/dev-sign-in?**');
    await page.locator('#email').fill(email);
    await page.locator('#continue').click();
    const openApp = page.getByRole('link', { name: 'Buka Tavelo' });
    await openApp.waitFor({ timeout: 30000 });
    return await openApp.getAttribute('href');
  } finally {
    await context.close();
  }
}

/** Hands a link to the desktop as a click on it in the browser would: through xdg-open. */
function deliver(link) {
  const opened = spawnSync('xdg-open', [link], { env: hostEnv, timeout: 30000, encoding: 'utf8' });
  assert.equal(opened.status, 0, `xdg-open: ${opened.stderr}`);
}

async function accountToken(email) {
  const response = await fetch(`${apiOrigin}/auth/sign-up/email`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password: 'rahasia-123', name: 'Lain' }),
  });
  assert.equal(response.status, 200);
  return (await response.json()).token;
}

before(async () => {
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-desktop-sign-in-'));
  installUrlHandlers(temp, { taveloHost: hostBin });
  service = await startService({
    dataDir: path.join(temp, 'service-data'),
    webRoot: process.env.TAVELO_CLIENT_DIST,
    devSignIn: true,
  });
  hostEnv = hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(await freePort()) });
  client = await loadClientModules();
  browser = await client.launchBrowser();
  driver = await WebDriver.start(hostEnv);
  await driver.newSession(hostBin, ['--automation']);
});

after(async () => {
  await browser?.close().catch(() => {});
  await driver?.stop().catch(() => {});
  await service?.stop();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('desktop sign-in through the browser', () => {
  let usedLink;

  it('signs the window in as the account chosen in the browser, the link handed over by a second launch', async () => {
    await signedOutScreen();
    const email = `google.${Date.now()}@toko.test`;
    const { page, state } = await startInWindow();
    assert.match(fs.readFileSync(stateFile(), 'utf8'), new RegExp(`^\\d+ ${state}$`));
    const link = await signInInBrowser(page, email);
    const parts = new URL(link);
    assert.equal(`${parts.protocol}//${parts.host}${parts.pathname}`, 'tavelo://oauth/callback');
    assert.equal(parts.searchParams.get('state'), state);

    deliver(link);
    const token = await waitFor(sessionToken, { what: 'the window to be signed in', timeoutMs: 30000 });
    assert.equal(token, parts.searchParams.get('token'));
    assert.equal(await emailOfToken(token), email);
    await waitFor(async () => (await driver.run('return location.pathname;')) !== '/login', { what: 'the workspace' });
    // The state is spent in the page and in the host.
    assert.equal(await driver.run("return localStorage.getItem('tavelo.native-oauth.expected');"), null);
    assert.equal(fs.existsSync(stateFile()), false);
    usedLink = link;
  });

  it('finishes a sign-in whose link starts the host cold', async () => {
    await signedOutScreen();
    const email = `dingin.${Date.now()}@toko.test`;
    const { page } = await startInWindow();
    const link = await signInInBrowser(page, email);
    await driver.deleteSession();
    await driver.newSession(hostBin, ['--automation', link]);
    const token = await waitFor(sessionToken, { what: 'the restarted window to be signed in', timeoutMs: 30000 });
    assert.equal(await emailOfToken(token), email);
  });

  it('refuses a wrong state, a replayed link, an expired state and a token the service does not accept', async () => {
    const otherToken = await accountToken(`lain.${Date.now()}@toko.test`);
    const expiredState = '7c3f2e5a-9b4d-4a1e-8f6c-3d5b7e9a1c42';
    const cases = [
      {
        what: 'wrong state',
        async link() {
          await startInWindow();
          return `tavelo://oauth/callback?token=${otherToken}&state=8d4a3f6b-0c5e-4b2f-9a7d-4e6c8f0b2d53`;
        },
      },
      { what: 'replayed link', link: async () => usedLink },
      {
        what: 'expired state',
        async link() {
          const created = Math.floor(Date.now() / 1000) - 901;
          fs.mkdirSync(path.dirname(stateFile()), { recursive: true });
          fs.writeFileSync(stateFile(), `${created} ${expiredState}`);
          await driver.run(
            "localStorage.setItem('tavelo.native-oauth.expected', JSON.stringify({ state: args[0], expiresAt: Date.now() - 1000 })); return true;",
            expiredState,
          );
          return `tavelo://oauth/callback?token=${otherToken}&state=${expiredState}`;
        },
      },
      {
        what: 'token the service does not accept',
        async link() {
          const { state } = await startInWindow();
          return `tavelo://oauth/callback?token=bukan-token-sesi&state=${state}`;
        },
      },
    ];
    for (const { what, link } of cases) {
      await signedOutScreen();
      deliver(await link());
      const shown = await waitFor(() => screenText('sign-in-error'), { what: `the refusal of the ${what}`, timeoutMs: 30000 });
      assert.equal(shown, REFUSED, what);
      assert.equal(await sessionToken(), null, what);
      assert.equal(await driver.run('return location.pathname;'), '/login', what);
    }
  });
});
