import { build } from "esbuild";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchBrowser } from "./support/browser";

// Two windows of the client selling offline at once on one device: each keeps the store in its
// own memory, both write the same device database under the store's named lock. No sale may be
// lost, doubled or given an id the other window gave.

interface OfflineWindow {
  seed(product: Record<string, unknown>): Promise<void>;
  open(): Promise<void>;
  sell(productId: number, keys: string[]): Promise<number[]>;
  stored(): Promise<{
    queue: [string, number][];
    sales: number[];
    stock: number[];
    nextId: number;
  }>;
}

let browser: Browser;
let server: http.Server;
let origin: string;

beforeAll(async () => {
  const bundled = await build({
    entryPoints: [path.join(import.meta.dirname, "support/offlineWindowPage.ts")],
    bundle: true,
    format: "iife",
    write: false,
    logLevel: "warning",
    define: { "import.meta.env": JSON.stringify({}) },
  });
  const script = bundled.outputFiles[0]?.text ?? "";
  server = http.createServer((request, response) => {
    if (request.url === "/window.js") {
      response.writeHead(200, { "content-type": "text/javascript" });
      response.end(script);
      return;
    }
    response.writeHead(200, { "content-type": "text/html" });
    response.end('<!doctype html><meta charset="utf-8"><script src="/window.js"></script>');
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  server?.close();
});

const keys = (prefix: string, count: number) =>
  Array.from({ length: count }, (_, index) => `${prefix}-${index}`);

describe("two windows selling offline at once", () => {
  it("keep every sale once, with ids neither window gave twice, and the stock they took", async () => {
    const context = await browser.newContext();
    const [first, second] = [await context.newPage(), await context.newPage()];
    for (const page of [first, second]) {
      await page.goto(origin);
      await page.waitForFunction(() => "offlineWindow" in window);
    }
    await first.evaluate(() =>
      (window as unknown as { offlineWindow: OfflineWindow }).offlineWindow.seed({
        id: 1,
        name: "Kopi",
        price: 5000,
        cogs: 2000,
        stock: 100,
        variations: [],
      }),
    );
    for (const page of [first, second]) {
      await page.evaluate(() =>
        (window as unknown as { offlineWindow: OfflineWindow }).offlineWindow.open(),
      );
    }

    // Each window sells 20 sales of its own; both also ring up the same checkout key.
    const sell = (page: Page, own: string[]) =>
      page.evaluate(
        async (sold) => {
          const device = (window as unknown as { offlineWindow: OfflineWindow }).offlineWindow;
          return device.sell(1, sold);
        },
        [...own.slice(0, 10), "same-checkout", ...own.slice(10)],
      );
    const [firstIds, secondIds] = await Promise.all([
      sell(first, keys("first", 20)),
      sell(second, keys("second", 20)),
    ]);

    // The shared checkout is one sale, answered to both windows with the same id.
    expect(firstIds[10]).toBe(secondIds[10]);
    const given = new Set([...firstIds, ...secondIds]);
    expect(given.size).toBe(41);
    for (const page of [first, second]) {
      const device = await page.evaluate(() =>
        (window as unknown as { offlineWindow: OfflineWindow }).offlineWindow.stored(),
      );
      expect(device.queue).toHaveLength(41);
      expect(new Set(device.queue.map(([key]) => key)).size).toBe(41);
      expect([...device.sales].sort((a, b) => a - b)).toEqual(
        Array.from({ length: 41 }, (_, index) => index - 41),
      );
      expect(new Set(device.sales)).toEqual(given);
      expect(device.stock).toEqual([59]);
      expect(device.nextId).toBe(-42);
    }
    await context.close();
  });
});
