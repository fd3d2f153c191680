// The real desktop host, loaded from its asset table, against the real service.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { hostEnvironment, installUrlHandlers, openedUrls } from './hostEnvironment.mjs';
import { apiOrigin, startService } from './serviceProcess.mjs';
import { WebDriver, freePort, waitFor } from './webdriver.mjs';

const hostBin = process.env.TAVELO_HOST_BIN;
// The product's version has one source, the project line of the top CMakeLists.txt.
const version = fs.readFileSync(new URL('../../../CMakeLists.txt', import.meta.url), 'utf8')
  .match(/^project\(tavelo VERSION ([0-9.]+)/m)[1];
const appOrigin = 'tavelo-app://localhost';
const uuid = '3f2c7a9e-1b4d-4c8e-9a6f-0d2e5b7c1a93';

let temp;
let service;
let driver;
let hostEnv;
let foreign;

// A site of another origin on loopback. Its pages try the host's bridge as hard as a page can:
// every way of posting to the native handler, again and again while they live.
const FOREIGN_SCRIPT = `
  const planted = new URLSearchParams(location.search).get('plant');
  const message = JSON.stringify({ cmd: 'store_oauth_state', args: { state: planted } });
  const attempts = [];
  let made = 0;
  const attempt = () => {
    made += 2;
    try {
      window.webkit.messageHandlers.tavelo.postMessage(message).then(
        () => attempts.push('answered'), (error) => attempts.push('refused: ' + error));
    } catch (error) { attempts.push('unreachable'); }
    try {
      window.__TAVELO__.invoke('store_oauth_state', { state: planted }).then(
        () => attempts.push('answered'), (error) => attempts.push('refused: ' + error));
    } catch (error) { attempts.push('unreachable'); }
  };
  attempt();
  const trying = setInterval(attempt, 0);
  if (new URLSearchParams(location.search).has('then')) {
    // Leaves for the app once every attempt has had its answer, and tells the site how they
    // went: after that the host has nothing of this page left to handle.
    setTimeout(async () => {
      clearInterval(trying);
      while (attempts.length < made) await new Promise((resolve) => setTimeout(resolve, 0));
      await fetch('/report', { method: 'POST', body: JSON.stringify(attempts) });
      location.href = new URLSearchParams(location.search).get('then');
    }, 30);
  } else {
    setTimeout(() => parent.postMessage({ attempts: attempts.slice(0, 4) }, '*'), 300);
  }`;

const foreignOrigin = () => `http://127.0.0.1:${foreign.address().port}`;
const oauthStateFile = () => path.join(hostEnv.XDG_DATA_HOME, 'studio.orvel.tavelo', 'oauth-state.txt');

// What the leaving page reported last: the outcomes of all its attempts, each one settled.
let nextReport;
const reported = () => new Promise((resolve) => { nextReport = resolve; });

function startForeignSite() {
  const server = http.createServer((request, response) => {
    if (request.method === 'POST' && request.url === '/report') {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        response.writeHead(204);
        response.end();
        nextReport?.(JSON.parse(body));
      });
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(`<!doctype html><title>foreign</title><script>${FOREIGN_SCRIPT}</script>`);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function openApp(extraArgs = []) {
  await driver.newSession(hostBin, ['--automation', ...extraArgs]);
  await driver.navigate(`${appOrigin}/`);
  await waitFor(() => driver.run("return document.readyState === 'complete';"), { what: 'the entry document' });
}

async function rejection(command, args) {
  return driver.run(
    `try { await window.__TAVELO__.invoke(args[0], args[1]); return { resolved: true }; }
     catch (error) { return { type: typeof error, message: error }; }`,
    command,
    args,
  );
}

before(async () => {
  temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-host-e2e-'));
  fs.mkdirSync(path.join(temp, 'devices'));
  installUrlHandlers(temp);
  service = await startService({ dataDir: path.join(temp, 'service-data') });
  foreign = await startForeignSite();
  hostEnv = hostEnvironment(temp, {
    TAVELO_PRINT_AGENT_PORT: String(await freePort()),
    TAVELO_DEVICE_DIR: path.join(temp, 'devices'),
  });
  driver = await WebDriver.start(hostEnv);
  await openApp();
});

after(async () => {
  await driver?.stop().catch(() => {});
  await service?.stop();
  foreign?.close();
  if (temp) fs.rmSync(temp, { recursive: true, force: true });
});

describe('desktop host', () => {
  it('announces itself to the page before any page script', async () => {
    const markers = await driver.run(`return {
      bridge: typeof window.__TAVELO__?.invoke + ' ' + typeof window.__TAVELO__?.listen,
      internals: typeof window.__TAVELO_INTERNALS__,
      native: window.__TAVELO_NATIVE__,
      userAgent: navigator.userAgent,
      origin: location.origin,
      secure: window.isSecureContext,
      title: document.title,
    };`);
    assert.equal(markers.bridge, 'function function');
    assert.equal(markers.internals, 'object');
    assert.equal(markers.native, true);
    assert.ok(markers.userAgent.includes(`TaveloDesktop/${version}`), markers.userAgent);
    assert.equal(markers.secure, true);
    assert.equal(markers.title, 'tavelo');
  });

  it('gives the app origin local, session and IndexedDB storage and web locks', async () => {
    const result = await driver.run(`
      localStorage.setItem('tavelo.e2e', 'kept');
      sessionStorage.setItem('tavelo.e2e', 'session');
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('tavelo.e2e', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('rows');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      await new Promise((resolve, reject) => {
        const tx = db.transaction('rows', 'readwrite');
        tx.objectStore('rows').put({ total: 15000 }, 'sale');
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      const row = await new Promise((resolve) => {
        const get = db.transaction('rows').objectStore('rows').get('sale');
        get.onsuccess = () => resolve(get.result);
      });
      db.close();
      const locked = await navigator.locks.request('tavelo-data:e2e', async (lock) => lock.name);
      return { local: localStorage.getItem('tavelo.e2e'), session: sessionStorage.getItem('tavelo.e2e'), row, locked };`);
    assert.deepEqual(result, { local: 'kept', session: 'session', row: { total: 15000 }, locked: 'tavelo-data:e2e' });
  });

  it('lets a page write to IndexedDB although the page before it left a write unfinished', async () => {
    // The first page keeps a write transaction busy for as long as it lives, as a sale being
    // stored while the window reloads or switches store would.
    await driver.run(`
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('tavelo.e2e.navigation', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('rows');
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const rows = db.transaction('rows', 'readwrite').objectStore('rows');
      await new Promise((resolve) => {
        const keepBusy = (n) => (rows.put(n, 'counter').onsuccess = () => (n === 1 && resolve(), keepBusy(n + 1)));
        keepBusy(1);
      });`);
    await driver.navigate(`${appOrigin}/kasir`);
    const outcome = await driver.run(`
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('tavelo.e2e.navigation', 1);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      const written = new Promise((resolve) => {
        const tx = db.transaction('rows', 'readwrite');
        tx.objectStore('rows').put('after navigation', 'counter');
        tx.oncomplete = () => resolve('written');
        tx.onabort = () => resolve('aborted');
      });
      const outcome = await Promise.race([written, new Promise((resolve) => setTimeout(() => resolve('still waiting'), 10000))]);
      db.close();
      return outcome;`);
    assert.equal(outcome, 'written');
  });

  it('reaches the service across origins with an Authorization header', async () => {
    const greeting = await driver.run(
      `const response = await fetch(args[0] + '/', { headers: { Authorization: 'Bearer e2e-token', Accept: 'application/json' } });
       return { status: response.status, body: await response.json() };`,
      apiOrigin,
    );
    assert.equal(greeting.status, 200);
    assert.equal(greeting.body.message, 'Vorsel API');
  });

  it('serves the entry document for unknown paths, typed by the requested path', async () => {
    const served = await driver.run(`
      const read = async (p) => { const r = await fetch(p); return { status: r.status, type: r.headers.get('content-type'), text: await r.text() }; };
      return { entry: await read('/index.html'), route: await read('/ai-connect/authorize'), script: await read('/assets/missing-00000000.js') };`);
    assert.equal(served.entry.status, 200);
    assert.match(served.entry.type, /^text\/html/);
    assert.equal(served.route.text, served.entry.text);
    assert.match(served.route.type, /^text\/html/);
    assert.equal(served.script.text, served.entry.text);
    assert.match(served.script.type, /^text\/javascript/);

    await driver.navigate(`${appOrigin}/ringkasan/`);
    const page = await driver.run('return { title: document.title, bridge: typeof window.__TAVELO__ };');
    // The client sets the title per screen (and the guard may still be redirecting), so only
    // its suffix is fixed here: what matters is that the route loaded the client.
    assert.match(page.title, /(^| - )tavelo$/);
    assert.equal(page.bridge, 'object');
  });

  it('refuses commands in another case, unknown commands and operations outside the permission set', async () => {
    for (const name of ['THERMAL_STATUS', 'Thermal_Status', 'no_such_command', 'fs:read_file', 'shell:execute']) {
      const refused = await rejection(name, {});
      assert.equal(refused.type, 'string', name);
      assert.match(refused.message, new RegExp(name), name);
    }
  });

  it('answers thermal_status without a printer and checks print arguments before printing', async () => {
    const { status, keys } = await driver.run(`const status = await window.__TAVELO__.invoke('thermal_status');
      return { status, keys: Object.keys(status) };`);
    assert.deepEqual(keys, ['ok', 'connected', 'printer']);
    assert.equal(status.connected, false);
    assert.equal(status.printer, null);

    const asString = await rejection('print_thermal', { printerId: '/dev/rfcomm0', data: 'G0A=' });
    assert.equal(asString.type, 'string');
    assert.match(asString.message, /print_thermal/);
    assert.match(asString.message, /data/);
    const noPrinter = await rejection('print_thermal', { data: [27, 64] });
    assert.match(noPrinter.message, /printerId/);
  });

  it('keeps the OAuth state in the per-user data directory', async () => {
    const stateFile = path.join(hostEnv.XDG_DATA_HOME, 'studio.orvel.tavelo', 'oauth-state.txt');
    const invalid = await rejection('store_oauth_state', { state: 'a'.repeat(19) });
    assert.equal(invalid.message, 'State login tidak valid.');
    await driver.run("return window.__TAVELO__.invoke('store_oauth_state', { state: args[0] });", uuid);
    assert.match(fs.readFileSync(stateFile, 'utf8'), new RegExp(`^\\d+ ${uuid}$`));
    assert.equal(await driver.run("return window.__TAVELO__.invoke('peek_oauth_state');"), uuid);
    assert.equal(await driver.run("return window.__TAVELO__.invoke('clear_oauth_state');"), null);
    assert.equal(fs.existsSync(stateFile), false);
    assert.equal(await driver.run("return window.__TAVELO__.invoke('peek_oauth_state');"), null);
  });

  it('answers no sub-frame, not even one inside the app', async () => {
    const planted = '5a1d0c3e-7f2b-4e9a-8c6d-1b3f5e7a9c20';
    await driver.run("return window.__TAVELO__.invoke('clear_oauth_state');");
    const framed = await driver.run(
      `const frame = Object.assign(document.createElement('iframe'), { src: args[0] });
       const report = new Promise((resolve) => window.addEventListener('message', (e) => resolve(e.data), { once: true }));
       document.body.append(frame);
       return report;`,
      `${foreignOrigin()}/framed.html?plant=${planted}`,
    );
    assert.ok(!framed.attempts.includes('answered'), JSON.stringify(framed));
    assert.equal(await driver.run("return window.__TAVELO__.invoke('peek_oauth_state');"), null);
    assert.equal(fs.existsSync(oauthStateFile()), false);
  });

  it('answers no page of another origin, not even while it navigates to the app', async () => {
    const planted = '6b2e1d4f-8a3c-4f0b-9d7e-2c4a6f8b0d31';
    await driver.run("return window.__TAVELO__.invoke('clear_oauth_state');");
    const back = encodeURIComponent(`${appOrigin}/?back=1`);
    const report = reported();
    await driver.run('window.__left = true; location.href = args[0]; return true;',
      `${foreignOrigin()}/leaving.html?plant=${planted}&then=${back}`);
    const attempts = await report;
    assert.ok(attempts.length > 0 && !attempts.includes('answered'), JSON.stringify(attempts));
    await waitFor(
      () => driver.run("return location.protocol === 'tavelo-app:' && !window.__left && document.readyState === 'complete';"),
      { what: 'the window back at the app origin' },
    );
    assert.equal(await driver.run("return window.__TAVELO__.invoke('peek_oauth_state');"), null);
    assert.equal(fs.existsSync(oauthStateFile()), false);
  });

  it('answers the shell operations of the permission set', async () => {
    const answers = await driver.run(`const invoke = window.__TAVELO__.invoke;
      return { version: await invoke('app:version'), name: await invoke('app:name'),
               identifier: await invoke('app:identifier'), title: await invoke('window:title'),
               links: await invoke('deep_link:get_current') };`);
    assert.deepEqual(answers, { version, name: 'tavelo', identifier: 'studio.orvel.tavelo', title: 'tavelo', links: null });
    const refused = await rejection('opener:open_url', { url: 'cursor://anysphere.cursor-deeplink/settings' });
    assert.match(refused.message, /Not allowed/);
  });

  it('hands a tavelo: link from a second launch to the running window', async () => {
    await driver.run(`window.__links = [];
      await window.__TAVELO__.listen('deep-link://new-url', (urls) => window.__links.push(urls));`);
    const link = `tavelo://oauth/callback?token=t0k3n&state=${uuid}`;
    const second = spawnSync(hostBin, [link], { env: hostEnv, timeout: 30000, encoding: 'utf8' });
    assert.equal(second.status, 0, second.stderr);
    const delivered = await waitFor(() => driver.run('return window.__links.length ? window.__links : null;'), {
      what: 'the deep-link event',
    });
    assert.deepEqual(delivered, [[link]]);
    assert.deepEqual(await driver.run("return window.__TAVELO__.invoke('deep_link:get_current');"), [link]);
  });

  it('sends links meant for a new window to the default handler, within the allow-list', async () => {
    await driver.run(`
      const add = (href, attributes = {}) => {
        const link = Object.assign(document.createElement('a'), { href, textContent: href });
        for (const [name, value] of Object.entries(attributes)) link.setAttribute(name, value);
        document.body.append(link);
        return link;
      };
      const handled = add('https://example.com/handled-by-page', { target: '_blank' });
      handled.addEventListener('click', (e) => e.preventDefault());
      handled.click();
      add('https://example.com/new-window', { target: '_blank' }).click();
      add('mailto:toko@example.com').dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true }));
      add('https://example.com/with-alt', { target: '_blank' }).dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, altKey: true }));
      await window.__TAVELO__.invoke('opener:open_url', { url: 'cursor://anysphere.cursor-deeplink/mcp/install?name=tavelo' });`);
    const opened = await waitFor(() => (openedUrls(temp).length >= 3 ? openedUrls(temp) : null), { what: 'the default handler' });
    assert.deepEqual(opened.sort(), [
      'cursor://anysphere.cursor-deeplink/mcp/install?name=tavelo',
      'https://example.com/new-window',
      'mailto:toko@example.com',
    ]);
  });

  it('keeps the web view storage across restarts and hands the launch link to the page', async () => {
    const link = `tavelo://oauth/callback?token=launch&state=${uuid}`;
    await driver.deleteSession();
    await openApp([link]);
    assert.equal(await driver.run("return localStorage.getItem('tavelo.e2e');"), 'kept');
    assert.deepEqual(await driver.run("return window.__TAVELO__.invoke('deep_link:get_current');"), [link]);
  });

  it('quits through its quit action and opens again at the size it was left', async () => {
    const saved = path.join(hostEnv.XDG_CONFIG_HOME, 'studio.orvel.tavelo', 'window.json');
    fs.rmSync(saved, { force: true });
    await driver.call('POST', `${driver.session}/window/rect`, { x: 40, y: 30, width: 1000, height: 700 });
    const left = await driver.call('GET', `${driver.session}/window/rect`);
    // app.quit, the action Ctrl+Q and the menu's "Keluar" are bound to, as the desktop reaches
    // it. (WebDriver's key actions go straight into the page, past the window's accelerators.)
    const quit = spawnSync('gdbus', ['call', '--session', '--dest', 'studio.orvel.tavelo',
      '--object-path', '/studio/orvel/tavelo', '--method', 'org.gtk.Actions.Activate', 'quit', '[]', '{}'],
    { env: hostEnv, timeout: 30000, encoding: 'utf8' });
    assert.equal(quit.status, 0, quit.stderr);
    // The window writes where it was as it closes; the application ends with it.
    await waitFor(() => fs.existsSync(saved), { what: 'the window to quit and remember its place' });
    await driver.deleteSession().catch(() => {});
    await openApp();
    // The size; Xvfb without a window manager reports every new window at the same place, so the
    // position is not checked here.
    const reopened = await driver.call('GET', `${driver.session}/window/rect`);
    assert.deepEqual({ width: reopened.width, height: reopened.height }, { width: left.width, height: left.height });
  });
});
