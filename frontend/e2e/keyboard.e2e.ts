import type { BrowserContext, Locator, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import {
  expectVisibleFocus,
  focusedControl,
  pressUntil,
  tabRound,
  tabTo,
} from "./support/keyboard";
import { setUpWebEdition } from "./support/webEdition";

// The transactions and products screens used by keyboard alone: every action is a Tab stop
// (or an arrow step inside its menu) whose focus shows, and whole tasks finish without a
// pointer. Each test gets its own store, so what one changes never shifts another's figures.

const web = setUpWebEdition();
const UI_WAIT = { timeout: 30_000 };
const WIDE = { width: 1366, height: 800 };
const PHONE = { width: 390, height: 844 };

/** One more sale than the transactions screen's first page holds, one more product too. */
const SALES = 31;
const PRODUCTS = 21;

interface Store {
  page: Page;
  storeId: string;
  productIds: number[];
  saleIds: number[];
}

const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.allSettled(contexts.map((context) => context.close()));
});

async function api<T>(page: Page, storeId: string, path: string, body?: object): Promise<T> {
  const headers = { "X-Tavelo-Organization": storeId };
  const answer = body
    ? await page.request.post(`/api${path}`, { headers, data: body })
    : await page.request.get(`/api${path}`, { headers });
  if (!answer.ok()) throw new Error(`${path}: ${answer.status()} ${await answer.text()}`);
  return (await answer.json()) as T;
}

/** A signed-in owner of a store with PRODUCTS products and SALES sales, in a fresh window. */
async function seededStore(viewport: { width: number; height: number }): Promise<Store> {
  const context = await newContext(web.browser, web.service.webOrigin, {
    viewport,
    hasTouch: viewport.width < 1024,
    reducedMotion: "reduce",
  });
  contexts.push(context);
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("keyboard"));
  const storeId = await createStoreDirectly(page, "Toko Tanpa Tetikus");
  const productIds: number[] = [];
  for (let i = 1; i <= PRODUCTS; i += 1) {
    const name = `Barang ${String(i).padStart(2, "0")}`;
    const made = await api<{ id: number }>(page, storeId, "/products", {
      name,
      price: 1_000 * i,
      cogs: 500 * i,
      stock: 100,
    });
    productIds.push(made.id);
  }
  const saleIds: number[] = [];
  for (let i = 0; i < SALES; i += 1) {
    const sale = await api<{ id: number }>(page, storeId, "/transactions", {
      items: [{ product_id: productIds[i % PRODUCTS], quantity: 1 }],
      payment_method: "cash",
      idempotency_key: `keyboard-${i}`,
    });
    saleIds.push(sale.id);
  }
  return { page, storeId, productIds, saleIds };
}

interface StoredProduct {
  id: number;
  name: string;
  price: number;
  stock: number;
}

/** The store's products whose name matches `name`, as the service keeps them. */
async function productsNamed(page: Page, storeId: string, name: string) {
  const query = `offset=0&limit=50&search=${encodeURIComponent(name)}`;
  const found = await api<{ data: StoredProduct[] }>(page, storeId, `/products/page?${query}`);
  return found.data;
}

/** Tabs to the dialog's "Simpan", presses Enter and waits for the dialog to close. */
async function saveByKeyboard(page: Page, dialog: Locator): Promise<void> {
  await tabTo(page, /^Simpan$/, 10);
  await page.keyboard.press("Enter");
  await dialog.waitFor({ state: "detached", ...UI_WAIT });
}

async function openScreen(page: Page, path: string, heading: string): Promise<void> {
  await page.goto(path);
  await page.getByRole("heading", { name: heading, exact: true }).first().waitFor(UI_WAIT);
  await page.waitForLoadState("networkidle");
}

/** Opens a sale's menu from its focused button and waits until a menu item holds the focus. */
async function openSaleMenu(page: Page): Promise<void> {
  await page.keyboard.press("Enter");
  await page.getByRole("menu").waitFor(UI_WAIT);
  await page.waitForFunction(
    () => document.activeElement?.getAttribute("role") === "menuitem",
    undefined,
    UI_WAIT,
  );
}

/**
 * Waits, with the focus on a sale's action button, until its menu offers the admin's own
 * action: it appears once the store's members (and so the user's role) have arrived.
 */
async function waitForAdminActions(page: Page): Promise<void> {
  await expect
    .poll(async () => {
      await openSaleMenu(page);
      const names = (await page.getByRole("menuitem").allInnerTexts()).map((name) => name.trim());
      await page.keyboard.press("Escape");
      await page.getByRole("menu").waitFor({ state: "detached", ...UI_WAIT });
      return names;
    }, UI_WAIT)
    .toContain("Batalkan transaksi");
}

describe("every action by Tab", { timeout: 120_000 }, () => {
  const firstSale = (store: Store) => Math.max(...store.saleIds);
  it.each([
    {
      layout: "wide",
      viewport: WIDE,
      path: "/transaksi",
      heading: "Transaksi",
      expected: (store: Store) => [
        `Aksi transaksi ${firstSale(store)}`,
        "Data per halaman",
        "2",
        "Halaman berikutnya",
      ],
    },
    {
      layout: "phone",
      viewport: PHONE,
      path: "/transaksi",
      heading: "Transaksi",
      expected: (store: Store) => [
        `View transaction ${firstSale(store)}`,
        `Aksi transaksi ${firstSale(store)}`,
        "Data per halaman",
        "2",
        "Halaman berikutnya",
      ],
    },
    {
      layout: "wide",
      viewport: WIDE,
      path: "/produk",
      heading: "Produk",
      expected: () => ["Tambah Produk", "Edit", "Hapus", "Data per halaman", "Halaman berikutnya"],
    },
    {
      layout: "phone",
      viewport: PHONE,
      path: "/produk",
      heading: "Produk",
      expected: () => ["Tambah Produk", "Edit Barang 01", "Data per halaman", "Halaman berikutnya"],
    },
  ])("reaches the actions of $path with visible focus ($layout)", async (screen) => {
    const store = await seededStore(screen.viewport);
    await openScreen(store.page, screen.path, screen.heading);

    const stops = await tabRound(store.page);
    const names = stops.map((stop) => stop.name);
    expect(names).toEqual(expect.arrayContaining(screen.expected(store)));
    expect(
      stops.filter((stop) => !stop.shown).map((stop) => `${stop.name}: ${stop.styles}`),
    ).toEqual([]);
  });
});

describe("transactions by keyboard", { timeout: 120_000 }, () => {
  it("walks a sale's actions menu with the arrows and Escape returns to its button", async () => {
    const { page, saleIds } = await seededStore(WIDE);
    const saleId = Math.max(...saleIds);
    await openScreen(page, "/transaksi", "Transaksi");

    await tabTo(page, new RegExp(`^Aksi transaksi ${saleId}$`));
    await waitForAdminActions(page);
    await openSaleMenu(page);
    const items = [(await expectVisibleFocus(page)).name];
    // Each arrow moves the focus one item on; the last item keeps it.
    for (let step = 0; step < 3; step += 1) {
      const before = items.at(-1);
      await page.keyboard.press("ArrowDown");
      await expect
        .poll(async () => (await focusedControl(page))?.name, { timeout: 5_000 })
        .not.toBe(before);
      items.push((await expectVisibleFocus(page)).name);
    }
    expect(items).toEqual(["Detail", "Edit", "Cetak struk", "Batalkan transaksi"]);
    await page.keyboard.press("Escape");
    expect((await expectVisibleFocus(page)).name).toBe(`Aksi transaksi ${saleId}`);

    // The detail opened from the menu hands the focus back to the menu's button on closing.
    await openSaleMenu(page);
    expect((await expectVisibleFocus(page)).name).toBe("Detail");
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: `Transaction ${saleId}` }).waitFor(UI_WAIT);
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached", ...UI_WAIT });
    expect((await expectVisibleFocus(page)).name).toBe(`Aksi transaksi ${saleId}`);
  });

  it("voids a sale without a pointer", async () => {
    const { page, storeId, saleIds } = await seededStore(WIDE);
    const saleId = Math.max(...saleIds);
    await openScreen(page, "/transaksi", "Transaksi");

    await tabTo(page, new RegExp(`^Aksi transaksi ${saleId}$`));
    await waitForAdminActions(page);
    await openSaleMenu(page);
    await pressUntil(page, /^Batalkan transaksi$/, { key: "ArrowDown", limit: 4 });
    await page.keyboard.press("Enter");
    const detail = page.getByRole("dialog", { name: `Transaction ${saleId}` });
    await detail.getByText("Konfirmasi pembatalan").waitFor(UI_WAIT);

    await tabTo(page, /^Batalkan \/ retur seluruh transaksi$/, 10);
    await page.keyboard.type("Salah input kasir");
    await tabTo(page, /^Konfirmasi pembatalan$/, 5);
    await page.keyboard.press("Enter");
    await detail
      .getByText(/^Transaksi dibatalkan pada .+\. Alasan: Salah input kasir$/)
      .waitFor(UI_WAIT);

    const stored = await api<{ voided_at: string | null; void_reason: string | null }>(
      page,
      storeId,
      `/transactions/${saleId}`,
    );
    expect(stored.voided_at).not.toBeNull();
    expect(stored.void_reason).toBe("Salah input kasir");
  });
});

describe("products by keyboard", { timeout: 120_000 }, () => {
  it("corrects a product's stock with a reason and reads its history without a pointer", async () => {
    const { page, storeId } = await seededStore(WIDE);
    await openScreen(page, "/produk", "Produk");

    await tabTo(page, /^Edit$/);
    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog", { name: "Edit Produk" });
    await dialog.waitFor(UI_WAIT);
    const name = await dialog.getByLabel("Nama Produk").inputValue();
    const stockBefore = Number(await dialog.getByLabel("Stok", { exact: true }).inputValue());

    await tabTo(page, /^Stok$/, 20);
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.type("35");
    await tabTo(page, /^Alasan penyesuaian stok$/, 2);
    await page.keyboard.type("Hitung ulang rak");
    await tabTo(page, /^Riwayat stok \(\d+ terbaru\)$/, 3);
    const history = dialog.locator("details");
    expect(await history.evaluate((details: HTMLDetailsElement) => details.open)).toBe(false);
    await page.keyboard.press("Enter");
    expect(await history.evaluate((details: HTMLDetailsElement) => details.open)).toBe(true);
    await saveByKeyboard(page, dialog);

    const product = (await productsNamed(page, storeId, name)).find((row) => row.name === name);
    expect(product?.stock).toBe(35);
    const movements = await api<{ stock_before: number; stock_after: number; reason: string }[]>(
      page,
      storeId,
      `/inventory/movements?product_id=${product?.id}`,
    );
    expect(movements).toContainEqual(
      expect.objectContaining({
        stock_before: stockBefore,
        stock_after: 35,
        reason: "Hitung ulang rak",
      }),
    );
  });

  it("adds a product and deletes one without a pointer", async () => {
    const { page, storeId } = await seededStore(WIDE);
    await openScreen(page, "/produk", "Produk");

    await tabTo(page, /^Tambah Produk$/);
    await page.keyboard.press("Enter");
    const dialog = page.getByRole("dialog", { name: "Buat Produk" });
    await dialog.waitFor(UI_WAIT);
    await tabTo(page, /^Nama Produk$/, 10);
    await page.keyboard.type("Kopi Tubruk");
    const fields: [RegExp, string][] = [
      [/^Harga$/, "12000"],
      [/^COGS \(Harga Pokok Penjualan\)$/, "7000"],
      [/^Stok$/, "15"],
      [/^Jumlah Bundle$/, "1"],
      [/^Harga Bundle$/, "12000"],
    ];
    for (const [label, value] of fields) {
      await tabTo(page, label, 5);
      await page.keyboard.type(value);
    }
    await saveByKeyboard(page, dialog);
    const added = await productsNamed(page, storeId, "Kopi Tubruk");
    expect(added.map(({ name, price, stock }) => ({ name, price, stock }))).toEqual([
      { name: "Kopi Tubruk", price: 12000, stock: 15 },
    ]);

    // The new product has no sales, so the service lets it go.
    await openScreen(page, "/produk", "Produk");
    const questions: string[] = [];
    page.on("dialog", (question) => {
      questions.push(question.message());
      void question.accept();
    });
    await tabTo(page, /^Cari produk$/);
    await page.keyboard.type("Kopi Tubruk");
    await page.getByText("1 - 1 data dari 1 produk").waitFor(UI_WAIT);
    await tabTo(page, /^Hapus$/);
    await page.keyboard.press("Enter");
    await page.getByText("Tidak ada produk yang ditemukan").waitFor(UI_WAIT);
    expect(questions).toEqual(["Apakah Anda yakin ingin menghapus produk ini?"]);
    const left = await api<{ total: number }>(page, storeId, "/products/page?offset=0&limit=1");
    expect(left.total).toBe(PRODUCTS);
  });
});

describe("paging by keyboard", { timeout: 120_000 }, () => {
  it.each([
    {
      layout: "wide",
      viewport: WIDE,
      path: "/transaksi",
      heading: "Transaksi",
      second: `31 - ${SALES} data dari ${SALES} transaksi`,
      first: `1 - 30 data dari ${SALES} transaksi`,
    },
    {
      layout: "phone",
      viewport: PHONE,
      path: "/produk",
      heading: "Produk",
      second: `21 - ${PRODUCTS} data dari ${PRODUCTS} produk`,
      first: `1 - 20 data dari ${PRODUCTS} produk`,
    },
  ])("turns $path to the next page and back ($layout)", async (screen) => {
    const { page } = await seededStore(screen.viewport);
    await openScreen(page, screen.path, screen.heading);

    await tabTo(page, /^Halaman berikutnya$/);
    await page.keyboard.press("Enter");
    await page.getByText(screen.second).waitFor(UI_WAIT);
    await tabTo(page, /^1$/, 150);
    await page.keyboard.press("Space");
    await page.getByText(screen.first).waitFor(UI_WAIT);
  });
});
