import { mkdirSync } from "node:fs";
import type { Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { formatRupiah } from "../core/format/money";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signUpDirectly,
  type ContextOptions,
} from "./support/accounts";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();
const SHOTS = "/tmp/h9-shots";
const NARROW = { width: 360, height: 740 };

interface Store {
  page: Page;
  api<T>(method: "GET" | "POST", path: string, body?: object): Promise<T>;
  products: Record<string, number>;
}

const CATALOGUE = [
  { name: "Kopi Susu", price: 5000, cogs: 3000, stock: 20, bundle_quantity: 3, bundle_price: 4000 },
  { name: "Teh Manis", price: 20000, cogs: 12000, stock: 10 },
  { name: "Roti Bakar", price: 30000, cogs: 15000, stock: 10 },
  { name: "Gula Habis", price: 14000, cogs: 9000, stock: 0 },
];

/** A signed-up owner with a store, its catalogue and two discount codes, on the cashier. */
async function openCashier(options: ContextOptions = {}): Promise<Store> {
  const context = await newContext(web.browser, web.service.webOrigin, options);
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("kasir"));
  const storeId = await createStoreDirectly(page, "Toko Kasir");
  const api = async <T>(method: "GET" | "POST", path: string, body?: object): Promise<T> => {
    const response = await page.request.fetch(`/api${path}`, {
      method,
      data: body,
      headers: { "X-Tavelo-Organization": storeId },
    });
    if (!response.ok()) throw new Error(`${method} ${path}: ${response.status()}`);
    return (await response.json()) as T;
  };
  const products: Record<string, number> = {};
  for (const product of CATALOGUE) {
    const created = await api<{ id: number }>("POST", "/products", product);
    products[product.name] = created.id;
  }
  await api("POST", "/discounts", {
    name: "Teh hemat",
    code: "TEH10",
    type: "individual_item",
    percentage: 10,
    product_id: products["Teh Manis"],
  });
  await api("POST", "/discounts", {
    name: "Hemat",
    code: "HEMAT10",
    type: "for_all_item",
    percentage: 10,
  });
  await page.goto("/kasir");
  await card(page, "Kopi Susu").waitFor();
  return { page, api, products };
}

const card = (page: Page, name: string) =>
  page.getByRole("button", { name: new RegExp(`^${name}`) });
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const screenTotal = (page: Page) => page.getByTestId("cart-total").first().innerText();

async function finishSale(page: Page): Promise<number> {
  const dialog = page.getByRole("dialog", { name: "Pembayaran Berhasil" });
  await dialog.waitFor();
  const text = await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).innerText();
  return Number(/#(\d+)/.exec(text)?.[1]);
}

interface StoredSale {
  id: number;
  total_amount: number;
  payment_method: string;
  discount: string | null;
  idempotency_key: string;
}

const salePosts = (page: Page) => {
  const posts: Request[] = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && new URL(request.url()).pathname === "/api/transactions") {
      posts.push(request);
    }
  });
  return posts;
};

describe("cashier", { timeout: 150_000 }, () => {
  it("sells with a code discount and with a direct discount at the totals the service stores", async () => {
    const { page, api } = await openCashier();
    for (let tap = 0; tap < 7; tap += 1) await card(page, "Kopi Susu").click();
    await card(page, "Teh Manis").click();
    await card(page, "Gula Habis").click({ force: true });
    await page.getByText("2 item dalam keranjang").waitFor();
    await page.getByText("Bundle: 2x (3 pcs) + 1 pcs").waitFor();
    await page.getByRole("cell", { name: "Rp 29.000" }).waitFor();

    await button(page, "Tambah Diskon").click();
    await page.getByPlaceholder("Kode diskon").fill("TEH10");
    await page.getByText("Diskon 10% diterapkan untuk item tertentu").waitFor();
    await button(page, "Selesai").click();
    await page.getByText("Diskon (10%):").waitFor();
    expect(await screenTotal(page)).toBe("Rp 47.000");
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: `${SHOTS}/kasir-wide.png`, fullPage: true });

    await button(page, "Proses Pembayaran").click();
    const coded = await api<StoredSale>("GET", `/transactions/${await finishSale(page)}`);
    expect(formatRupiah(coded.total_amount)).toBe("Rp 47.000");
    expect(coded.discount).toBe("TEH10");
    // The web edition sells through the network only: no device snapshot is ever opened.
    const databases = await page.evaluate(async () =>
      (await indexedDB.databases()).map((database) => database.name),
    );
    expect(databases).not.toContain("tavelo.offline.v1");
    await page.screenshot({ path: `${SHOTS}/kasir-success.png` });

    await button(page, "Cetak Struk").click();
    // Without a printer anywhere, printing fails with a message that points to the printer settings.
    await page
      .getByRole("dialog", { name: "Pembayaran Berhasil" })
      .getByRole("alert")
      .filter({ hasText: "Printer struk" })
      .waitFor();
    await button(page, "Transaksi Baru").click();
    await page.getByText("Keranjang kosong").waitFor();
    await page.getByText("Stok: 13").waitFor();

    await card(page, "Roti Bakar").click();
    await button(page, "Tambah Diskon").click();
    await page.getByRole("tab", { name: "Direct" }).click();
    await page.getByRole("tab", { name: "Nominal (Rp)" }).click();
    await page.getByLabel("Diskon (Rp)").fill("2500");
    await page.getByText("Potongan Rp 2.500").waitFor();
    await button(page, "Selesai").click();
    const shown = await screenTotal(page);
    expect(shown).toBe("Rp 27.500");
    await page.getByRole("combobox", { name: "Metode Pembayaran: Cash" }).click();
    await page.getByRole("option", { name: "QRIS" }).click();
    await page.getByRole("combobox", { name: "Metode Pembayaran: QRIS" }).waitFor();

    await button(page, "Proses Pembayaran").click();
    const direct = await api<StoredSale>("GET", `/transactions/${await finishSale(page)}`);
    expect(formatRupiah(direct.total_amount)).toBe(shown);
    expect(direct).toMatchObject({ payment_method: "qris", discount: "direct:Rp2500" });
    await page.getByRole("dialog").getByText("QRIS").waitFor();
    await page.context().close();
  });

  it("sends one sale for two quick presses and for a retry after a lost answer", async () => {
    const { page, api, products } = await openCashier();
    const posts = salePosts(page);
    await card(page, "Teh Manis").click();
    // Two presses within one task: the second must find the submission already running.
    await button(page, "Proses Pembayaran").evaluate((element: HTMLElement) => {
      element.click();
      element.click();
    });
    await finishSale(page);
    await button(page, "Transaksi Baru").click();
    expect(posts).toHaveLength(1);

    // The service stores the sale but its answer never reaches the page.
    await card(page, "Roti Bakar").click();
    await card(page, "Roti Bakar").click();
    await page.route("**/api/transactions", async (route) => {
      await route.fetch();
      await route.abort("connectionreset");
    });
    await button(page, "Proses Pembayaran").click();
    await page.getByRole("alert").waitFor();
    await page.getByText("1 item dalam keranjang").waitFor();
    await page.unroute("**/api/transactions");
    await button(page, "Proses Pembayaran").click();
    await finishSale(page);

    expect(posts).toHaveLength(3);
    const keys = posts.map((post) => (post.postDataJSON() as StoredSale).idempotency_key);
    expect(keys[2]).toBe(keys[1]);
    expect(keys[1]).not.toBe(keys[0]);
    const sales = await api<StoredSale[]>("GET", "/transactions");
    expect(sales).toHaveLength(2);
    const roti = await api<{ stock: number }>("GET", `/products/${products["Roti Bakar"]}`);
    expect(roti.stock).toBe(8);
    await page.context().close();
  });

  it("does not submit while a typed code is still being checked", async () => {
    const { page, api } = await openCashier();
    const posts = salePosts(page);
    let release = () => {};
    const held = new Promise<void>((done) => (release = done));
    await page.route("**/api/discounts/code/**", async (route) => {
      await held;
      await route.continue();
    });
    await card(page, "Teh Manis").click();
    await button(page, "Tambah Diskon").click();
    await page.getByPlaceholder("Kode diskon").fill("HEMAT10");
    await page.getByRole("status", { name: "Memeriksa kode diskon" }).waitFor();
    await button(page, "Selesai").click();
    await button(page, "Proses Pembayaran").click();
    const dialog = page.getByRole("dialog", { name: "Atur Diskon" });
    await dialog.getByText("Periksa kode diskon sebelum memproses pembayaran.").waitFor();
    expect(posts).toHaveLength(0);

    release();
    await dialog.getByText("Diskon 10% diterapkan").waitFor();
    await button(page, "Selesai").click();
    await button(page, "Proses Pembayaran").click();
    const sale = await api<StoredSale>("GET", `/transactions/${await finishSale(page)}`);
    expect(sale).toMatchObject({ total_amount: 18000, discount: "HEMAT10" });
    await page.context().close();
  });

  it("uses the product dialog and the full-screen cart in the narrow layout", async () => {
    const { page } = await openCashier({ viewport: NARROW, hasTouch: true });
    await card(page, "Kopi Susu").click();
    const productDialog = page.getByRole("dialog", { name: "Kopi Susu" });
    await productDialog.getByText("Bundle: 3 pcs Rp 4.000 per pcs").waitFor();
    await productDialog.getByLabel("Jumlah").fill("4");
    await productDialog.getByRole("button", { name: "Tambah ke Keranjang" }).click();
    await productDialog.waitFor({ state: "detached" });

    // The cart belongs to the signed-in area, not to the screen.
    await page.getByRole("navigation", { name: "Menu utama" }).getByText("Diskon").click();
    await page.waitForURL("**/diskon");
    await page.getByRole("navigation", { name: "Menu utama" }).getByText("Kasir").click();
    await button(page, "Lanjut Pembayaran (1)").click();

    const sheet = page.getByRole("dialog", { name: "Keranjang" });
    await sheet.getByText("Bundle: 1x (3 pcs) + 1 pcs").waitFor();
    expect(await sheet.getByTestId("cart-total").innerText()).toBe("Rp 17.000");
    await page.screenshot({ path: `${SHOTS}/kasir-narrow-sheet.png` });
    await sheet.getByRole("button", { name: "Hapus Kopi Susu" }).click();
    await sheet.getByText("Keranjang kosong").waitFor();
    await sheet.getByRole("button", { name: "Tambah produk" }).click();
    await sheet.waitFor({ state: "detached" });
    await page.screenshot({ path: `${SHOTS}/kasir-narrow.png` });
    await page.context().close();
  });
});
