import AxeBuilder from "@axe-core/playwright";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
  type TestAccount,
} from "./support/accounts";
import { tabTo } from "./support/keyboard";
import { setUpWebEdition } from "./support/webEdition";

// The accessibility engine on the sign-in screen and every main screen of a seeded store, in
// both layouts and both themes. Any critical or serious finding fails the run; the message
// lists each screen, rule and the first offending nodes so a failure says what to mend.

const web = setUpWebEdition();
const UI_WAIT = { timeout: 30_000 };

const MAIN_SCREENS = [
  { path: "/ringkasan", heading: "Ringkasan" },
  { path: "/kasir", heading: "Kasir" },
  { path: "/transaksi", heading: "Transaksi" },
  { path: "/diskon", heading: "Diskon" },
  { path: "/produk", heading: "Produk" },
  { path: "/pengeluaran", heading: "Pengeluaran" },
  { path: "/pengaturan", heading: "Pengaturan" },
  { path: "/ai-connect", heading: "Asisten AI" },
] as const;

const VIEWS = [
  { name: "wide light", viewport: { width: 1366, height: 800 }, colorScheme: "light" },
  { name: "wide dark", viewport: { width: 1366, height: 800 }, colorScheme: "dark" },
  { name: "phone light", viewport: { width: 390, height: 844 }, colorScheme: "light" },
  { name: "phone dark", viewport: { width: 390, height: 844 }, colorScheme: "dark" },
] as const;

let owner: TestAccount;

/** A store with products, discounts, sales (one voided) and expenses, so every list has rows. */
async function seedStore(page: Page, storeId: string): Promise<void> {
  const api = async (path: string, body: object) => {
    const answer = await page.request.post(`/api${path}`, {
      data: body,
      headers: { "X-Tavelo-Organization": storeId },
    });
    if (!answer.ok()) throw new Error(`${path}: ${answer.status()} ${await answer.text()}`);
    return (await answer.json()) as { id: number };
  };
  const products: number[] = [];
  for (const [i, name] of ["Kopi Susu", "Teh Manis", "Roti Bakar", "Gula Habis"].entries()) {
    const made = await api("/products", {
      name,
      price: 5_000 * (i + 1),
      cogs: 3_000 * (i + 1),
      stock: i === 3 ? 0 : 40,
    });
    products.push(made.id);
  }
  await api("/discounts", { name: "Hemat", code: "HEMAT10", type: "for_all_item", percentage: 10 });
  await api("/discounts", {
    name: "Teh hemat",
    code: "TEH5",
    type: "individual_item",
    percentage: 5,
    product_id: products[1],
  });
  for (let i = 0; i < 6; i += 1) {
    const sale = await api("/transactions", {
      items: [{ product_id: products[i % 3], quantity: 1 + (i % 2) }],
      payment_method: i % 2 === 0 ? "cash" : "qris",
      idempotency_key: `a11y-${i}`,
      created_at: new Date(Date.now() - i * 86_400_000).toISOString(),
    });
    if (i === 5) await api(`/transactions/${sale.id}/void`, { reason: "salah input" });
  }
  await api("/expenses", { amount: 15_000, description: "Listrik", category: "tagihan" });
  await api("/expenses", { amount: 40_000, description: "Gula pasir", category: "pembelian" });
}

beforeAll(async () => {
  owner = newAccount("aksesibel");
  const context = await newContext(web.browser, web.service.webOrigin);
  try {
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, owner);
    await seedStore(page, await createStoreDirectly(page, "Toko Aksesibel"));
  } finally {
    await context.close();
  }
}, 120_000);

const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.allSettled(contexts.map((context) => context.close()));
});

/** Critical and serious findings of the engine on the page as it stands, one line per rule. */
async function findings(page: Page, screen: string): Promise<string[]> {
  const result = await new AxeBuilder({ page }).analyze();
  return result.violations
    .filter((violation) => violation.impact === "critical" || violation.impact === "serious")
    .map((violation) => {
      const nodes = violation.nodes
        .slice(0, 3)
        .map((node) => `${node.target.join(" ")} ${node.failureSummary?.split("\n")[1] ?? ""}`)
        .join(" | ");
      return `${screen}: ${violation.id} ×${violation.nodes.length}: ${nodes}`;
    });
}

/** The sign-in screen, shown with its form or, on narrow screens, its introduction first. */
async function openSignIn(page: Page): Promise<void> {
  await page.goto("/login");
  await page
    .getByLabel("Email")
    .or(page.getByRole("button", { name: "Lanjutkan", exact: true }))
    .first()
    .waitFor(UI_WAIT);
}

/** Waits until the screen's heading shows and its first loads have finished. */
async function openScreen(page: Page, path: string, heading: string): Promise<void> {
  await page.goto(path);
  await page.getByRole("heading", { name: heading, exact: true }).first().waitFor(UI_WAIT);
  await page.waitForLoadState("networkidle");
}

describe("accessibility of the main screens", { timeout: 240_000 }, () => {
  it.each(VIEWS)("has no critical or serious findings ($name)", async (view) => {
    const context = await newContext(web.browser, web.service.webOrigin, {
      viewport: view.viewport,
      colorScheme: view.colorScheme,
      hasTouch: view.viewport.width < 1024,
      reducedMotion: "reduce",
    });
    contexts.push(context);
    const page = await context.newPage();
    const found: string[] = [];

    await openSignIn(page);
    found.push(...(await findings(page, "/login")));

    await signInDirectly(page, owner);
    for (const screen of MAIN_SCREENS) {
      await openScreen(page, screen.path, screen.heading);
      found.push(...(await findings(page, screen.path)));
    }
    expect(found).toEqual([]);
  });
});

describe("requests of the client", { timeout: 120_000 }, () => {
  it("stay on the app's own origin and the service's, fonts included", async () => {
    const context = await newContext(web.browser, web.service.webOrigin);
    contexts.push(context);
    const outside: string[] = [];
    const own = new Set([web.service.webOrigin, web.service.apiOrigin]);
    context.on("request", (request) => {
      const url = new URL(request.url());
      if (url.protocol === "data:" || url.protocol === "blob:") return;
      if (!own.has(url.origin)) outside.push(request.url());
    });
    const page = await context.newPage();
    await openSignIn(page);
    await signInDirectly(page, owner);
    for (const screen of MAIN_SCREENS) await openScreen(page, screen.path, screen.heading);

    const loadedFonts = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts]
        .filter((face) => face.status === "loaded")
        .map((face) => face.family.replace(/"/g, ""));
    });
    expect(loadedFonts).toContain("Manrope");
    expect(outside).toEqual([]);
  });
});

describe("keyboard", { timeout: 120_000 }, () => {
  it("sells one product at the cashier without a pointer", async () => {
    const context = await newContext(web.browser, web.service.webOrigin, {
      viewport: { width: 1366, height: 800 },
    });
    contexts.push(context);
    const page = await context.newPage();
    await page.goto("/login");
    await signInDirectly(page, owner);
    await openScreen(page, "/kasir", "Kasir");

    await tabTo(page, /^Kopi Susu/);
    await page.keyboard.press("Enter");
    await page.getByText("1 item dalam keranjang").waitFor(UI_WAIT);
    await tabTo(page, /^Proses Pembayaran$/);
    await page.keyboard.press("Enter");
    const done = page.getByRole("dialog", { name: "Pembayaran Berhasil" });
    await done.getByText(/^Transaksi #\d+ telah tersimpan\.$/).waitFor(UI_WAIT);
    await tabTo(page, /^Transaksi Baru$/, 10);
    await page.keyboard.press("Enter");
    await page.getByText("Keranjang kosong").waitFor(UI_WAIT);
  });
});
