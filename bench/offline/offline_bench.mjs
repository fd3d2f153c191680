// The offline layer over 2,000 products and a history of 2,000, 20,000 and 100,000 sales: the
// local sale write against the floor of one bare IndexedDB transaction that puts one sale record
// and one product record, measured in the same run, and the local page answer (transactions, 25
// a page, with a search), in headless Chromium and in the desktop host (WebKitGTK, driven by
// WebKitWebDriver); then the host's first download of a store of 2,000 products and 20,000
// sales from the real service, per 1,000 rows.
// The page is the client's own offline layer, bundled from frontend/ with its esbuild.
// usage (under Xvfb and a D-Bus session):
//   node offline_bench.mjs <tavelo-service> <frontend/dist> <tavelo_desktop> [rounds] [download-rounds]
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inParallel, post, runBench, signUpWithStore } from '../client/benchStore.mjs';
import { hostEnvironment } from '../../host/tests/e2e/hostEnvironment.mjs';
import { WebDriver, freePort } from '../../host/tests/e2e/webdriver.mjs';

const [serviceBin, distDir, hostBin, roundsArg, downloadRoundsArg] = process.argv.slice(2);
const ROUNDS = Number(roundsArg ?? 15);
const DOWNLOAD_ROUNDS = Number(downloadRoundsArg ?? 3);
const PRODUCTS = 2000;
const SALES = 20000;
/** The store's history of sales for the local write and page answer. */
const SERIES = [2000, 20000, 100000];
const CLIENTS = 4;
// One call into the page runs every round; the busiest machine must not cut it short.
const PAGE_WORK_MS = 1_800_000;

const here = path.dirname(fileURLToPath(import.meta.url));
const requireFromFrontend = createRequire(path.join(here, '../../frontend/package.json'));

/** The bench page as one classic script that talks to the service at apiBase. */
async function bundlePage(apiBase) {
  const built = await requireFromFrontend('esbuild').build({
    entryPoints: [path.join(here, 'offlinePage.ts')],
    bundle: true,
    format: 'iife',
    write: false,
    logLevel: 'warning',
    define: { 'import.meta.env': JSON.stringify({ VITE_TAVELO_API_BASE: apiBase }) },
  });
  return built.outputFiles[0].text;
}

/** A store of PRODUCTS products and SALES two-line sales, made through the service's REST. */
async function seedStore(browser, service) {
  const context = await browser.newContext({ baseURL: service.web });
  try {
    const page = await context.newPage();
    await page.goto('/login');
    const { storeId, headers, account } = await signUpWithStore(page);
    const products = [];
    await inParallel(PRODUCTS, CLIENTS, async (n) => {
      products[n] = await post(page, '/api/products', {
        name: `Produk ${n + 1}`,
        price: 1000 + (n % 50) * 500,
        cogs: 700 + (n % 50) * 300,
        stock: 1_000_000,
      }, headers);
    });
    await inParallel(SALES, CLIENTS, (n) =>
      post(page, '/api/transactions', {
        items: [1, 2].map((line) => ({ product_id: products[(n * line) % PRODUCTS].id, quantity: line })),
        payment_method: 'cash',
        idempotency_key: `offline-bench-${n}`,
      }, headers),
    );
    return { storeId, account };
  } finally {
    await context.close();
  }
}

async function inChromium(browser, bundle) {
  const server = http.createServer((request, response) => {
    if (request.url === '/bench.js') {
      response.writeHead(200, { 'content-type': 'text/javascript' });
      response.end(bundle);
      return;
    }
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${server.address().port}`);
    await tab.waitForFunction(() => typeof window.runOfflineBench === 'function');
    const results = [];
    for (const sales of SERIES) {
      results.push(await tab.evaluate((args) => window.runOfflineBench(...args), [PRODUCTS, sales, ROUNDS]));
    }
    return results;
  } finally {
    server.close();
  }
}

/** Both measurements in the host's own page, the one the cashier works in. */
async function inDesktopHost(bundle, store) {
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-offline-bench-'));
  const driver = await WebDriver.start(
    hostEnvironment(temp, { TAVELO_PRINT_AGENT_PORT: String(await freePort()), TAVELO_DEVICE_DIR: temp }),
  );
  try {
    await driver.newSession(hostBin, ['--automation']);
    await driver.navigate('tavelo-app://localhost/login');
    await driver.setTimeouts({ script: PAGE_WORK_MS });
    await driver.run(bundle);
    const offline = [];
    for (const sales of SERIES) {
      offline.push(await driver.runFor(PAGE_WORK_MS, 'return window.runOfflineBench(...args);', PRODUCTS, sales, ROUNDS));
    }
    const download = await driver.runFor(
      PAGE_WORK_MS,
      'return window.runDownloadBench(...args);',
      store.account,
      store.storeId,
      DOWNLOAD_ROUNDS,
    );
    return { offline, download };
  } finally {
    await driver.stop().catch(() => {});
    fs.rmSync(temp, { recursive: true, force: true });
  }
}

/** The q-quantile, interpolated between the two nearest rounds. */
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = q * (sorted.length - 1);
  const below = Math.floor(at);
  const above = Math.min(below + 1, sorted.length - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - below);
}
/** Median and, in brackets, the 25th to 75th percentile. */
const spread = (values, digits, unit = '') =>
  `${quantile(values, 0.5).toFixed(digits)}${unit} [${quantile(values, 0.25).toFixed(digits)}-` +
  `${quantile(values, 0.75).toFixed(digits)}]`;

function reportOffline(engine, results) {
  console.log(`${engine}: ${PRODUCTS} products, ${ROUNDS} rounds, median [25th-75th percentile]`);
  for (const result of results) {
    // Measure and floor alternate within a round, so each round gives one ratio.
    const ratios = result.write.map((time, round) => time / result.writeFloor[round]);
    console.log(
      `  ${String(result.sales).padStart(6)} sales  local sale write ${spread(result.write, 1, ' ms')}` +
        `  floor ${spread(result.writeFloor, 1, ' ms')}  ratio ${spread(ratios, 2)}` +
        `  local page answer ${spread(result.answer, 1, ' ms')}`,
    );
  }
  const time = (sales, measure) => quantile(results.find((result) => result.sales === sales)[measure], 0.5);
  const [fewest, most] = [SERIES[0], SERIES[SERIES.length - 1]];
  console.log(
    `  at ${SALES} sales: sale write ${time(SALES, 'write').toFixed(1)} ms (goal <= 30), ` +
      `page answer ${time(SALES, 'answer').toFixed(1)} ms (goal <= 30); ` +
      `sale write at ${most} / at ${fewest} sales ${(time(most, 'write') / time(fewest, 'write')).toFixed(2)} (goal <= 1.5)`,
  );
}

function reportDownload({ times, rows }) {
  const expected = PRODUCTS + SALES;
  const short = rows.find((count) => count !== expected);
  if (short !== undefined) throw new Error(`the download stored ${short} rows, not ${expected}`);
  const perThousand = times.map((time) => time / (expected / 1000));
  console.log(
    `desktop host, first download of ${expected} rows (${DOWNLOAD_ROUNDS} rounds): ` +
      `${spread(times, 0, ' ms')}, ${spread(perThousand, 1, ' ms')} per 1,000 rows`,
  );
}

runBench(serviceBin, distDir, 'offline-bench', async ({ service, browser }) => {
  const bundle = await bundlePage(service.api);
  reportOffline('headless Chromium', await inChromium(browser, bundle));
  const seeding = performance.now();
  const store = await seedStore(browser, service);
  console.log(`seeded ${PRODUCTS} products and ${SALES} sales in ${((performance.now() - seeding) / 1000).toFixed(0)} s`);
  const host = await inDesktopHost(bundle, store);
  reportOffline('desktop host (WebKitGTK)', host.offline);
  reportDownload(host.download);
});
