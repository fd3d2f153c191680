// The summary screen's first render for a store of 100,000 sales and 10,000 expenses over the
// last 12 months, period "Semua", in headless Chromium against the real service: from the
// navigation to /ringkasan until the revenue figure shows the store's revenue and the trend
// chart's three curves are in the DOM (taken in the frame that paints them), against fetching
// and parsing the same summary document from inside the page (the baseline), as a ratio.
// usage: node summary_render_bench.mjs <tavelo-service> <frontend/dist> [sales] [expenses] [rounds]
import { inParallel, median, post, runBench, signUpWithStore } from './benchStore.mjs';

const [serviceBin, distDir, salesArg, expensesArg, roundsArg] = process.argv.slice(2);
const SALES = Number(salesArg ?? 100000);
const EXPENSES = Number(expensesArg ?? 10000);
const ROUNDS = Number(roundsArg ?? 5);
const CLIENTS = 8;
const DAY_MS = 86_400_000;
const YEAR_MS = 365 * DAY_MS;
const WAIT = { timeout: 300_000 };
const RUPIAH = new Intl.NumberFormat('id-ID');

/** The moment `n` of `count` spread evenly over the last 12 months, newest first. */
const spreadOverYear = (n, count, now) => new Date(now - ((n + 0.5) / count) * YEAR_MS).toISOString();

async function seed(page) {
  const { headers } = await signUpWithStore(page);
  const products = [];
  for (const [i, price] of [12_500, 7_000, 30_000, 4_500, 18_000].entries()) {
    products.push(
      await post(page, '/api/products', { name: `Produk ${i + 1}`, price, cogs: price / 2, stock: 10_000_000 }, headers),
    );
  }
  const now = Date.now();
  await inParallel(SALES, CLIENTS, (n) =>
    post(page, '/api/transactions', {
      items: [{ product_id: products[n % products.length].id, quantity: 1 + (n % 3) }],
      payment_method: 'cash',
      idempotency_key: `ringkasan-${n}`,
      created_at: spreadOverYear(n, SALES, now),
    }, headers),
  );
  await inParallel(EXPENSES, CLIENTS, (n) =>
    post(page, '/api/expenses', {
      amount: 1000 * (1 + (n % 90)),
      description: 'Operasional',
      date: spreadOverYear(n, EXPENSES, now),
    }, headers),
  );
}

const isSummary = (request) => new URL(request.url()).pathname === '/api/summary';

/** Opens the screen once and returns the summary request it makes: URL and the headers to repeat. */
async function screenRequest(page) {
  const requested = page.waitForRequest(isSummary, WAIT);
  const answered = page.waitForResponse((response) => isSummary(response.request()), WAIT);
  await page.goto('/ringkasan');
  const request = await requested;
  const doc = await (await answered).json();
  const headers = Object.fromEntries(
    Object.entries(await request.allHeaders()).filter(
      ([name]) => name === 'authorization' || name.startsWith('x-tavelo-'),
    ),
  );
  return { url: request.url(), headers, doc };
}

/**
 * Marks the first frame in which the revenue figure reads `revenue` and the trend chart holds
 * its three curves, as milliseconds since the navigation began (the document's time origin).
 */
function markDrawn({ revenue }) {
  const drawn = () => {
    const figure = document.querySelector('[data-figure="revenue"]');
    const chart = document.querySelector('[aria-label="Tren keuangan toko"]');
    return (
      figure?.textContent === revenue &&
      chart?.querySelectorAll('path.recharts-curve[d]').length === 3
    );
  };
  new MutationObserver((_, observer) => {
    if (!drawn()) return;
    observer.disconnect();
    requestAnimationFrame(() => {
      window.summaryDrawnAt = performance.now();
    });
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

async function firstRender(page) {
  await page.goto('/ringkasan');
  await page.waitForFunction(() => window.summaryDrawnAt !== undefined, null, WAIT);
  return page.evaluate(() => {
    const read = performance
      .getEntriesByType('resource')
      .find((entry) => new URL(entry.name).pathname === '/api/summary');
    return { drawn: window.summaryDrawnAt, answered: read?.responseEnd ?? NaN };
  });
}

/** Fetches and parses the screen's summary document from inside the page; milliseconds. */
function fetchDocument(page, { url, headers }) {
  return page.evaluate(
    async ({ url, headers }) => {
      const started = performance.now();
      const response = await fetch(url, { headers, cache: 'no-store' });
      if (!response.ok) throw new Error(`summary: ${response.status}`);
      await response.json();
      return performance.now() - started;
    },
    { url, headers },
  );
}

const spread = (values) =>
  `median ${median(values).toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)})`;

runBench(serviceBin, distDir, 'summary-bench', async ({ service, browser }) => {
  const context = await browser.newContext({ baseURL: service.web, viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.goto('/login');
  const seeding = performance.now();
  await seed(page);
  console.log(
    `seeded ${SALES} sales and ${EXPENSES} expenses in ${((performance.now() - seeding) / 1000).toFixed(1)} s`,
  );
  const screen = await screenRequest(page);
  const revenue = `Rp ${RUPIAH.format(screen.doc.total_revenue)}`;
  console.log(
    `summary read: ${new URL(screen.url).pathname}${new URL(screen.url).search} ` +
      `(${screen.doc.chart_data.length} days, revenue ${revenue})`,
  );
  await page.addInitScript(markDrawn, { revenue });
  const baseline = [];
  const render = [];
  const afterAnswer = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const shown = await firstRender(page);
    render.push(shown.drawn);
    afterAnswer.push(shown.drawn - shown.answered);
    baseline.push(await fetchDocument(page, screen));
  }
  console.log(`fetch summary document (baseline): ${spread(baseline)}`);
  console.log(`first render from navigation: ${spread(render)}`);
  console.log(`  of which after the summary answer arrived: ${spread(afterAnswer)}`);
  console.log(`ratio median(render)/median(baseline): ${(median(render) / median(baseline)).toFixed(2)}x`);
});
