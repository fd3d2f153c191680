// Exporting the transactions screen's list of 20,000 sales to CSV, XLSX and PDF in headless
// Chromium against the real service: time to the download and peak JS heap of the page, each
// against reading the same rows without writing a file (the collecting baseline), as a ratio.
// usage: node export_bench.mjs <tavelo-service> <frontend/dist> [sales] [rounds]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../frontend/package.json'));
const { chromium } = require('playwright-core');

const [serviceBin, distDir, salesArg, roundsArg] = process.argv.slice(2);
const SALES = Number(salesArg ?? 20000);
const ROUNDS = Number(roundsArg ?? 3);
const CLIENTS = 4;

async function startService() {
  const dataDir = mkdtempSync(path.join(tmpdir(), 'tavelo-export-bench-'));
  const child = spawn(
    serviceBin,
    ['--data-dir', dataDir, '--web-root', distDir, '--api-port', '0', '--web-port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const web = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`service exited (${code})`)));
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      const match = /^tavelo-service listening api=(\S+) web=(\S+)$/.exec(line.trim());
      if (match) resolve(match[2]);
    });
  });
  const stop = () => {
    child.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
  };
  return { web, stop };
}

async function seed(page) {
  const post = async (url, data, headers = {}) => {
    const response = await page.request.post(url, { data, headers });
    if (!response.ok()) throw new Error(`${url}: ${response.status()} ${await response.text()}`);
    return response.json();
  };
  await post('/auth/sign-up/email', {
    email: `bench.${Date.now()}@toko.test`,
    password: 'rahasia-123',
    name: 'bench',
  }, { Origin: new URL(page.url()).origin });
  const store = await post('/api/organizations', { name: 'Toko Bench' });
  await page.request.patch('/api/organizations/active', { data: { organizationId: store.id } });
  const headers = { 'X-Tavelo-Organization': store.id };
  const product = await post('/api/products', { name: 'Kopi', price: 12000, cogs: 7000, stock: 10_000_000 }, headers);
  let next = 0;
  const worker = async () => {
    while (next < SALES) {
      const n = next++;
      await post('/api/transactions', {
        items: [{ product_id: product.id, quantity: 1 + (n % 4) }],
        payment_method: 'cash',
        idempotency_key: `bench-${n}`,
      }, headers);
    }
  };
  await Promise.all(Array.from({ length: CLIENTS }, worker));
  return store.id;
}

/** Runs `action` while sampling the page's JS heap; returns seconds and peak heap growth in MB. */
async function measure(cdp, action) {
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  };
  const base = await heap();
  let peak = base;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, await heap());
      await new Promise((r) => setTimeout(r, 25));
    }
  })();
  const started = performance.now();
  await action();
  const seconds = (performance.now() - started) / 1000;
  sampling = false;
  await sampler;
  return { seconds, peakMb: (peak - base) / 1e6 };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const service = await startService();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-background-networking'],
  });
  try {
    const context = await browser.newContext({ baseURL: service.web, acceptDownloads: true });
    const page = await context.newPage();
    await page.goto('/login');
    const seeding = performance.now();
    const storeId = await seed(page);
    console.log(`seeded ${SALES} sales in ${((performance.now() - seeding) / 1000).toFixed(1)} s`);
    await page.goto('/transaksi');
    await page.getByTestId('sale-row').first().waitFor({ timeout: 60_000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');

    // Baseline: the same 100-row reads the export makes, without writing anything.
    const collect = () =>
      page.evaluate(async (store) => {
        let rows = 0;
        for (let offset = 0; ; offset += 100) {
          const response = await fetch(`/api/transactions?offset=${offset}&limit=100`, {
            headers: { 'X-Tavelo-Organization': store },
          });
          const chunk = await response.json();
          rows += chunk.length;
          if (chunk.length < 100) return rows;
        }
      }, storeId);
    const results = { collect: [], csv: [], xlsx: [], pdf: [] };
    for (let round = 0; round < ROUNDS; round += 1) {
      results.collect.push(await measure(cdp, collect));
      for (const format of ['csv', 'xlsx', 'pdf']) {
        results[format].push(
          await measure(cdp, async () => {
            const download = page.waitForEvent('download', { timeout: 600_000 });
            await page.getByRole('button', { name: 'Export' }).click();
            await page.getByRole('menuitem', { name: `Export to ${format.toUpperCase()}` }).click();
            await (await download).path();
          }),
        );
      }
    }
    const base = median(results.collect.map((r) => r.seconds));
    console.log(`collect ${SALES} rows: ${base.toFixed(2)} s (baseline)`);
    for (const format of ['csv', 'xlsx', 'pdf']) {
      const seconds = median(results[format].map((r) => r.seconds));
      const peak = Math.max(...results[format].map((r) => r.peakMb));
      console.log(
        `export ${format}: ${seconds.toFixed(2)} s (${(seconds / base).toFixed(2)}x collect), ` +
          `peak heap +${peak.toFixed(1)} MB`,
      );
    }
  } finally {
    await browser.close();
    service.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
