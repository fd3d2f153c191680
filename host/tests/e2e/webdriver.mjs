// A minimal W3C WebDriver client over fetch for WebKitWebDriver, with a time-out on every call.
import { spawn } from 'node:child_process';
import net from 'node:net';

// The key an element reference travels under in W3C WebDriver answers.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function waitFor(check, { timeoutMs = 20000, intervalMs = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await new Promise((r) => setTimeout(r, intervalMs));
  }
  throw new Error(`timed out waiting for ${what}: ${last}`);
}

export class WebDriver {
  constructor(port) {
    this.base = `http://127.0.0.1:${port}`;
  }

  static async start(env) {
    const port = await freePort();
    const process = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'inherit', 'inherit'] });
    const driver = new WebDriver(port);
    driver.process = process;
    await waitFor(async () => (await driver.call('GET', '/status', undefined, 2000)).ready, { what: 'WebKitWebDriver' });
    return driver;
  }

  async call(method, path, body, timeoutMs = 30000) {
    const response = await fetch(this.base + path, {
      method,
      headers: body ? { 'Content-Type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(timeoutMs),
    });
    const json = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(json.value)}`);
    return json.value;
  }

  async newSession(binary, args) {
    const value = await this.call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    }, 60000);
    this.session = `/session/${value.sessionId}`;
    return value;
  }

  async deleteSession() {
    if (!this.session) return;
    const session = this.session;
    this.session = undefined;
    await this.call('DELETE', session, undefined, 30000);
  }

  navigate(url) {
    return this.call('POST', `${this.session}/url`, { url }, 60000);
  }

  // The first element found with a locator strategy ('css selector', 'xpath'); throws if none.
  async find(using, value) {
    return (await this.call('POST', `${this.session}/element`, { using, value }))[ELEMENT];
  }

  click(element) {
    return this.call('POST', `${this.session}/element/${element}/click`, {});
  }

  type(element, text) {
    return this.call('POST', `${this.session}/element/${element}/value`, { text });
  }

  // Runs an async function body in the page and returns its result (promises are awaited).
  run(body, ...args) {
    return this.runFor(30000, body, ...args);
  }

  // As run, for work that may take up to timeoutMs; the session's script time-out must allow it.
  runFor(timeoutMs, body, ...args) {
    return this.call('POST', `${this.session}/execute/sync`, {
      script: `return (async (...args) => { ${body} })(...arguments);`,
      args,
    }, timeoutMs);
  }

  // The session's time-outs in milliseconds, e.g. { script: 600000 }.
  setTimeouts(timeouts) {
    return this.call('POST', `${this.session}/timeouts`, timeouts);
  }

  async stop() {
    try {
      await this.deleteSession();
    } finally {
      this.process?.kill();
    }
  }
}
