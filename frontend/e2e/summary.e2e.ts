import { mkdirSync } from "node:fs";
import type { Page, Response } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signInDirectly,
  signUpDirectly,
  type TestAccount,
} from "./support/accounts";
import { setUpWebEdition } from "./support/webEdition";

// A year of sales, voids and expenses seeded through the service, read on the summary screen
// by a browser in Jakarta. Expected figures are worked out here from what was seeded.

const web = setUpWebEdition();
const ZONE = "Asia/Jakarta";
const ZONE_OFFSET_HOURS = 7;
const DAY_MS = 86_400_000;
const SHOTS = "/tmp/summary-shots";
const UI_WAIT = { timeout: 60_000 };
const RUPIAH = new Intl.NumberFormat("id-ID");
const rupiah = (n: number) => `Rp ${RUPIAH.format(n)}`;

interface SeededSale {
  day: string; // Jakarta calendar date
  total: number;
  voided: boolean;
}
interface SeededExpense {
  day: string;
  amount: number;
}

/** Jakarta's calendar date `daysBack` days before today, and the UTC time of `hour:minute` on it. */
function jakartaDay(daysBack: number): { date: string; y: number; m: number; d: number } {
  const shifted = new Date(Date.now() + ZONE_OFFSET_HOURS * 3_600_000 - daysBack * DAY_MS);
  const y = shifted.getUTCFullYear();
  const m = shifted.getUTCMonth();
  const d = shifted.getUTCDate();
  return { date: shifted.toISOString().slice(0, 10), y, m, d };
}
const jakartaTime = (daysBack: number, hour: number, minute: number) => {
  const { y, m, d } = jakartaDay(daysBack);
  return new Date(Date.UTC(y, m, d, hour - ZONE_OFFSET_HOURS, minute)).toISOString();
};

/** The first day of each period, by the rules the screen offers (today is Jakarta's). */
function periodStarts(): Record<string, string | null> {
  const { y, m, date } = jakartaDay(0);
  const iso = (t: number) => new Date(t).toISOString().slice(0, 10);
  return {
    Semua: null,
    Harian: jakartaDay(6).date,
    Mingguan: jakartaDay(27).date,
    Bulanan: iso(Date.UTC(y, m - 11, 1)),
    Tahunan: `${y - 4}-01-01`,
    "3 Tahun": `${y - 2}-01-01`,
    "5 Tahun": `${y - 4}-01-01`,
    today: date,
  };
}

let seed = 20261215;
const next = () => {
  seed = (seed * 1103515245 + 12345) % 2 ** 31;
  return seed / 2 ** 31;
};

async function storeRequest(page: Page, storeId: string, path: string, data: object) {
  const answer = await page.request.post(`/api${path}`, {
    data,
    headers: { "X-Tavelo-Organization": storeId },
  });
  if (!answer.ok()) throw new Error(`${path}: ${answer.status()} ${await answer.text()}`);
  return (await answer.json()) as { id: number };
}

/** Products, a year of sales (some at the edges of Jakarta's days, some voided) and expenses. */
async function seedYear(page: Page, storeId: string) {
  const prices = [12_500, 7_000, 30_000];
  const products: number[] = [];
  for (const [i, price] of prices.entries()) {
    const made = await storeRequest(page, storeId, "/products", {
      name: `Produk ${i + 1}`,
      price,
      cogs: price / 2,
      stock: 1_000_000,
    });
    products.push(made.id);
  }
  const sales: SeededSale[] = [];
  const expenses: SeededExpense[] = [];
  for (let back = 1; back <= 365; back += 1) {
    if (next() < 0.3) continue;
    for (const [hour, minute] of [
      [0, 20],
      [12, 5],
      [23, 50],
    ] as const) {
      if (next() < 0.5) continue;
      const which = Math.floor(next() * products.length);
      const quantity = 1 + Math.floor(next() * 3);
      const sold = await storeRequest(page, storeId, "/transactions", {
        items: [{ product_id: products[which], quantity }],
        payment_method: "cash",
        idempotency_key: `tahun-${back}-${hour}`,
        created_at: jakartaTime(back, hour, minute),
      });
      const voided = next() < 0.1;
      if (voided) {
        await storeRequest(page, storeId, `/transactions/${sold.id}/void`, { reason: "salah" });
      }
      sales.push({ day: jakartaDay(back).date, total: (prices[which] ?? 0) * quantity, voided });
    }
    if (next() < 0.15) {
      const amount = 1000 * (1 + Math.floor(next() * 90));
      await storeRequest(page, storeId, "/expenses", {
        amount,
        description: "Operasional",
        date: jakartaTime(back, 23, 30),
      });
      expenses.push({ day: jakartaDay(back).date, amount });
    }
  }
  return { sales, expenses };
}

function expectedFigures(
  seeded: { sales: SeededSale[]; expenses: SeededExpense[] },
  start: string | null,
  end: string,
) {
  const inside = (day: string) => (start === null || day >= start) && day <= end;
  const counted = seeded.sales.filter((s) => !s.voided && inside(s.day));
  const revenue = counted.reduce((sum, s) => sum + s.total, 0);
  return {
    count: counted.length,
    revenue,
    profit: revenue / 2,
    expenses: seeded.expenses.filter((e) => inside(e.day)).reduce((sum, e) => sum + e.amount, 0),
  };
}

const isSummary = (response: Response) => new URL(response.url()).pathname === "/api/summary";

async function figure(page: Page, name: string) {
  return page.locator(`[data-figure="${name}"]`).first().textContent();
}

let admin: TestAccount;
let seeded: Awaited<ReturnType<typeof seedYear>>;
let secondStoreRevenue = 0;
let yearStoreId = "";

beforeAll(async () => {
  admin = newAccount("ringkasan");
  const context = await newContext(web.browser, web.service.webOrigin);
  try {
    const page = await context.newPage();
    await page.goto("/login");
    await signUpDirectly(page, admin);
    const second = await createStoreDirectly(page, "Toko Kedua");
    const product = await storeRequest(page, second, "/products", {
      name: "Lain",
      price: 4_321,
      stock: 10,
    });
    await storeRequest(page, second, "/transactions", {
      items: [{ product_id: product.id, quantity: 1 }],
      payment_method: "cash",
      idempotency_key: "kedua-1",
      created_at: jakartaTime(2, 10, 0),
    });
    secondStoreRevenue = 4_321;
    yearStoreId = await createStoreDirectly(page, "Toko Setahun");
    seeded = await seedYear(page, yearStoreId);
  } finally {
    await context.close();
  }
}, 300_000);

const pages: Page[] = [];
afterAll(async () => {
  await Promise.allSettled(pages.map((page) => page.context().close()));
});

/** A browser in Jakarta signed in as the admin, on the year's store whatever a test switched to. */
async function signedIn(options: Parameters<typeof newContext>[2] = {}) {
  const context = await newContext(web.browser, web.service.webOrigin, {
    timezoneId: ZONE,
    ...options,
  });
  const page = await context.newPage();
  pages.push(page);
  await page.goto("/login");
  await signInDirectly(page, admin);
  await page.request.patch("/api/organizations/active", {
    data: { organizationId: yearStoreId },
  });
  return page;
}

async function openSummary(options: Parameters<typeof newContext>[2] = {}) {
  const page = await signedIn(options);
  const first = page.waitForResponse(isSummary, UI_WAIT);
  await page.goto("/ringkasan");
  return { page, first: await first };
}

describe("summary screen", () => {
  it("shows, for every period, the figures of the seeded rows as the service sent them", async () => {
    const { page, first } = await openSummary();
    const starts = periodStarts();
    const today = starts.today ?? "";
    let answer = first;
    for (const label of [
      "Semua",
      "Harian",
      "Mingguan",
      "Bulanan",
      "Tahunan",
      "3 Tahun",
      "5 Tahun",
    ]) {
      if (label !== "Semua") {
        const reading = page.waitForResponse(isSummary, UI_WAIT);
        await page.getByRole("tab", { name: label, exact: true }).click();
        answer = await reading;
      }
      const start = starts[label] ?? null;
      const query = new URL(answer.url()).searchParams;
      expect(query.get("start_date"), label).toBe(start);
      expect(query.get("end_date"), label).toBe(start === null ? null : today);
      expect(query.get("utc_offset")).toBe("420");

      const doc = (await answer.json()) as {
        total_revenue: number;
        total_transactions: number;
        total_expenses: number;
        average_transaction: number;
      };
      const expected = expectedFigures(seeded, start, today);
      expect(doc.total_revenue, label).toBe(expected.revenue);
      expect(doc.total_transactions, label).toBe(expected.count);
      expect(doc.total_expenses, label).toBe(expected.expenses);

      await expect.poll(() => figure(page, "revenue"), UI_WAIT).toBe(rupiah(doc.total_revenue));
      expect(await figure(page, "count")).toBe(RUPIAH.format(expected.count));
      expect(await figure(page, "average")).toBe(rupiah(Math.round(doc.average_transaction)));
      expect(await figure(page, "profit")).toBe(rupiah(expected.profit));
      expect(await figure(page, "margin")).toBe(expected.revenue > 0 ? "50.00%" : "0.00%");
      expect(await figure(page, "expenses")).toBe(rupiah(expected.expenses));
      const chart = page.getByRole("region", { name: "Tren keuangan toko" });
      await expect.poll(() => chart.locator("path.recharts-curve").count(), UI_WAIT).toBe(3);
    }
  }, 300_000);

  it("asks for both days of a custom period before reading, then names them", async () => {
    const { page } = await openSummary();
    let reads = 0;
    page.on("response", (response) => {
      if (isSummary(response)) reads += 1;
    });
    await page.getByRole("tab", { name: "Kustom" }).click();
    await page.getByText("Pilih tanggal mulai dan akhir untuk melihat ringkasan.").waitFor();
    expect(await figure(page, "revenue")).toBe("Rp 0");
    expect(reads).toBe(0);

    const calendar = page.getByRole("dialog");
    const { date: today, y, m } = jakartaDay(0);
    const firstOfMonth = `${y}-${String(m + 1).padStart(2, "0")}-01`;
    const reading = page.waitForResponse(isSummary, UI_WAIT);
    await calendar.locator(`[data-day="${firstOfMonth}"] button`).click();
    await calendar.locator(`[data-day="${today}"] button`).click();
    const answer = await reading;
    expect(new URL(answer.url()).searchParams.get("start_date")).toBe(firstOfMonth);
    const expected = expectedFigures(seeded, firstOfMonth, today);
    await expect.poll(() => figure(page, "revenue"), UI_WAIT).toBe(rupiah(expected.revenue));
    const caption = new Intl.DateTimeFormat("id-ID", {
      day: "numeric",
      month: "short",
      year: "numeric",
      timeZone: "UTC",
    });
    const day = (text: string) => caption.format(Date.parse(`${text}T00:00:00Z`));
    await page.locator("p", { hasText: `${day(firstOfMonth)} - ${day(today)}` }).waitFor();
  }, 300_000);

  it("after a store switch shows only the new store's figures", async () => {
    const { page } = await openSummary();
    await expect.poll(() => figure(page, "revenue"), UI_WAIT).not.toBe("Rp 0");
    const shown: string[] = [];
    const picker = page.getByTestId("store-picker");
    await picker.getByRole("button", { expanded: false }).click();
    const reading = page.waitForResponse(isSummary, UI_WAIT);
    await picker.getByRole("button", { name: /Toko Kedua/ }).click();
    // Sample what the screen shows while the switch runs: never the first store's revenue.
    const firstRevenue = rupiah(expectedFigures(seeded, null, jakartaDay(0).date).revenue);
    const sampling = (async () => {
      for (let i = 0; i < 40; i += 1) {
        const text = await page.locator('[data-figure="revenue"]').allTextContents();
        shown.push(...text);
        await page.waitForTimeout(25);
      }
    })();
    await reading;
    await expect.poll(() => figure(page, "revenue"), UI_WAIT).toBe(rupiah(secondStoreRevenue));
    await sampling;
    const afterSwitch = shown.slice(shown.findIndex((t) => t !== firstRevenue));
    expect(afterSwitch).not.toContain(firstRevenue);
    expect(await figure(page, "count")).toBe("1");
  }, 300_000);

  it("draws in both layouts and both themes (screenshots for looking)", async () => {
    mkdirSync(SHOTS, { recursive: true });
    for (const colorScheme of ["light", "dark"] as const) {
      for (const [layout, viewport] of [
        ["wide", { width: 1280, height: 900 }],
        ["narrow", { width: 390, height: 844 }],
      ] as const) {
        const { page } = await openSummary({ colorScheme, viewport });
        const chart = page.getByRole("region", { name: "Tren keuangan toko" });
        await expect.poll(() => chart.locator("path.recharts-curve").count(), UI_WAIT).toBe(3);
        const stroke = await chart.locator("path.recharts-curve").first().getAttribute("stroke");
        expect(stroke).toBe(colorScheme === "dark" ? "#67e8dc" : "#5fc7bd");
        await page.screenshot({
          path: `${SHOTS}/summary-${layout}-${colorScheme}.png`,
          fullPage: true,
        });
      }
    }
  }, 300_000);

  it("a failed read shows the failure and reads again on Coba lagi", async () => {
    const page = await signedIn();
    let refused = false;
    await page.route("**/api/summary**", async (route) => {
      if (refused) return route.continue();
      refused = true;
      return route.abort("connectionrefused");
    });
    await page.goto("/ringkasan");
    const failure = page.getByRole("alert").filter({ hasText: "Ringkasan belum dapat dimuat" });
    await failure
      .getByText("Tidak dapat terhubung ke layanan Ringkasan. Periksa koneksi lalu coba lagi.")
      .waitFor(UI_WAIT);
    await page.getByRole("button", { name: "Coba lagi" }).click();
    const firstRevenue = rupiah(expectedFigures(seeded, null, jakartaDay(0).date).revenue);
    await expect.poll(() => figure(page, "revenue"), UI_WAIT).toBe(firstRevenue);
    expect(await failure.count()).toBe(0);
  }, 300_000);
});
