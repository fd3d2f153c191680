// The offline layer over 2,000 products and 20,000 transactions: the local sale write and the
// local page answer (transactions, 25 a page, with a search), each as a ratio to a bare
// IndexedDB read-modify-write and read of the same snapshot record measured in the same run,
// in headless Chromium and in the desktop host (WebKitGTK, driven by WebKitWebDriver); then the
// host's first download of a store of as many rows from the real service, per 1,000 rows.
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
    return await tab.evaluate((args) => window.runOfflineBench(...args), [PRODUCTS, SALES, ROUNDS]);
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
    const offline = await driver.runFor(PAGE_WORK_MS, 'return window.runOfflineBench(...args);', PRODUCTS, SALES, ROUNDS);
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

function reportOffline(engine, result) {
  console.log(
    `${engine}: snapshot record ${(result.bytes / 1e6).toFixed(1)} MB JSON, ${ROUNDS} rounds, ` +
      'median [25th-75th percentile]',
  );
  const row = (name, times, floor) => {
    // Measure and floor alternate within a round, so each round gives one ratio.
    const ratios = times.map((time, round) => time / floor[round]);
    console.log(
      `  ${name.padEnd(18)} ${spread(times, 1, ' ms')}  floor ${spread(floor, 1, ' ms')}  ` +
        `ratio ${spread(ratios, 2)} (goal <= 1.5)`,
    );
  };
  row('local sale write', result.write, result.writeFloor);
  row('local page answer', result.answer, result.answerFloor);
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
