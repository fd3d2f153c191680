// The real service on free ports with the built web root, and a signed-up account's new store,
// shared by the client benchmarks.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(here, '../../frontend/package.json'))('playwright-core');

/** Starts the service on port 0 over a fresh data directory; `stop` ends it and removes the data. */
async function startService(serviceBin, distDir, name) {
  const dataDir = mkdtempSync(path.join(tmpdir(), `tavelo-${name}-`));
  const child = spawn(
    serviceBin,
    ['--data-dir', dataDir, '--web-root', distDir, '--api-port', '0', '--web-port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const { api, web } = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`service exited (${code})`)));
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      const match = /^tavelo-service listening api=(\S+) web=(\S+)$/.exec(line.trim());
      if (match) resolve({ api: match[1], web: match[2] });
    });
  });
  const stop = () => {
    child.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
  };
  return { api, web, stop };
}

/** POSTs JSON from the page's request context; a refused request stops the benchmark. */
export async function post(page, url, data, headers = {}) {
  const response = await page.request.post(url, { data, headers });
  if (!response.ok()) throw new Error(`${url}: ${response.status()} ${await response.text()}`);
  return response.json();
}

/**
 * Signs a new account up, makes it a store and activates it; returns the store's headers, and
 * the account with its bearer token as a device keeps it.
 */
export async function signUpWithStore(page) {
  const { token, user } = await post(page, '/auth/sign-up/email', {
    email: `bench.${Date.now()}@toko.test`,
    password: 'rahasia-123',
    name: 'bench',
  }, { Origin: new URL(page.url()).origin });
  const store = await post(page, '/api/organizations', { name: 'Toko Bench' });
  await page.request.patch('/api/organizations/active', { data: { organizationId: store.id } });
  return { storeId: store.id, headers: { 'X-Tavelo-Organization': store.id }, account: { ...user, token } };
}

/** Runs `task(n)` for n = 0..count-1 on `clients` parallel workers. */
export async function inParallel(count, clients, task) {
  let next = 0;
  const worker = async () => {
    while (next < count) await task(next++);
  };
  await Promise.all(Array.from({ length: clients }, worker));
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * Runs `body({ service, browser })` against the service and Debian's headless Chromium, then
 * ends both; a failure is printed and ends the process with status 1.
 */
export async function runBench(serviceBin, distDir, name, body) {
  try {
    const service = await startService(serviceBin, distDir, name);
    try {
      const browser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-background-networking'],
      });
      try {
        await body({ service, browser });
      } finally {
        await browser.close();
      }
    } finally {
      service.stop();
    }
  } catch (error) {
    console.error(error);
    process.exit(1);
  }
}
