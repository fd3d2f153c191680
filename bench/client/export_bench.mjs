// Exporting the transactions screen's list of 20,000 sales to CSV, XLSX and PDF in headless
// Chromium against the real service: time to the download and peak JS heap of the page, each
// against reading the same rows without writing a file (the collecting baseline), as a ratio.
// usage: node export_bench.mjs <tavelo-service> <frontend/dist> [sales] [rounds]
import { inParallel, median, post, runBench, signUpWithStore } from './benchStore.mjs';

const [serviceBin, distDir, salesArg, roundsArg] = process.argv.slice(2);
const SALES = Number(salesArg ?? 20000);
const ROUNDS = Number(roundsArg ?? 3);
const CLIENTS = 4;

async function seed(page) {
  const { storeId, headers } = await signUpWithStore(page);
  const product = await post(page, '/api/products', { name: 'Kopi', price: 12000, cogs: 7000, stock: 10_000_000 }, headers);
  await inParallel(SALES, CLIENTS, (n) =>
    post(page, '/api/transactions', {
      items: [{ product_id: product.id, quantity: 1 + (n % 4) }],
      payment_method: 'cash',
      idempotency_key: `bench-${n}`,
    }, headers),
  );
  return storeId;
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

runBench(serviceBin, distDir, 'export-bench', async ({ service, browser }) => {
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
});
