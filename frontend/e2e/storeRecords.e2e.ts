import { readFileSync } from "node:fs";
import type { Page, Request } from "playwright-core";
import { describe, expect, it } from "vitest";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import { answerDialog } from "./support/dialogs";
import { setUpWebEdition } from "./support/webEdition";

// Discounts and expenses kept through their screens against the real service.

const web = setUpWebEdition();
const UI_WAIT = { timeout: 15_000 };

type Api = <T>(method: "GET" | "POST", path: string, body?: object) => Promise<T>;

interface Owner {
  page: Page;
  api: Api;
}

/** An owner of two stores, "Toko Lain" (empty) and `storeName` (active), on `path`. */
async function owner(storeName: string, path: string): Promise<Owner> {
  const context = await newContext(web.browser, web.service.webOrigin);
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("catatan"));
  await createStoreDirectly(page, "Toko Lain");
  const storeId = await createStoreDirectly(page, storeName);
  const api: Api = async (method, apiPath, body) => {
    const response = await page.request.fetch(`/api${apiPath}`, {
      method,
      data: body,
      headers: { "X-Tavelo-Organization": storeId },
    });
    if (!response.ok()) throw new Error(`${method} ${apiPath}: ${response.status()}`);
    return (await response.json()) as never;
  };
  await page.goto(path);
  return { page, api };
}

/** Bodies the page sends with `method` to paths starting with `prefix`. */
function sentBodies(page: Page, method: string, prefix: string): unknown[] {
  const bodies: unknown[] = [];
  page.on("request", (request: Request) => {
    if (request.method() === method && new URL(request.url()).pathname.startsWith(prefix)) {
      bodies.push(request.postDataJSON());
    }
  });
  return bodies;
}

async function choose(page: Page, label: string, option: string) {
  await page.getByRole("dialog").getByRole("combobox", { name: label }).click();
  await page.getByRole("option", { name: option, exact: true }).click();
}

async function switchStore(page: Page, name: string) {
  const picker = page.getByTestId("store-picker");
  await picker.getByRole("button", { expanded: false }).click();
  await picker.getByRole("button", { name: new RegExp(name) }).click();
  await expect.poll(() => picker.textContent(), UI_WAIT).toContain(name);
}

const save = (page: Page) => page.getByRole("dialog").getByRole("button", { name: "Simpan" });

describe("discounts", { timeout: 180_000 }, () => {
  interface StoredDiscount {
    id: number;
    code: string;
    type: string;
    percentage: number;
    product_id: number | null;
  }

  async function fillDiscount(page: Page, name: string, code: string, percentage: string) {
    const dialog = page.getByRole("dialog");
    await dialog.getByLabel("Nama Diskon").fill(name);
    await dialog.getByLabel("Kode Diskon").fill(code);
    await dialog.getByLabel("Persentase Diskon (%)").fill(percentage);
  }

  async function sellWith(page: Page, api: Api, products: string[], code: string) {
    await page.goto("/kasir");
    for (const name of products) {
      await page.getByRole("button", { name: new RegExp(`^${name}`) }).click();
    }
    await page.getByRole("button", { name: "Tambah Diskon", exact: true }).click();
    await page.getByPlaceholder("Kode diskon").fill(code);
    await page.getByText(/^Diskon \d+% diterapkan/).waitFor(UI_WAIT);
    await page.getByRole("button", { name: "Selesai", exact: true }).click();
    await page.getByRole("button", { name: "Proses Pembayaran", exact: true }).click();
    const success = page.getByRole("dialog", { name: "Pembayaran Berhasil" });
    const text = await success.getByText(/^Transaksi #\d+ telah tersimpan\.$/).innerText();
    const id = Number(/#(\d+)/.exec(text)?.[1]);
    await page.getByRole("button", { name: "Transaksi Baru", exact: true }).click();
    return api<{ total_amount: number; discount: string }>("GET", `/transactions/${id}`);
  }

  it("creates a code for one product and one for the cart, sells with both, edits and deletes", async () => {
    const { page, api } = await owner("Toko Diskon", "/diskon");
    const teh = (
      await api<{ id: number }>("POST", "/products", {
        name: "Teh Manis",
        price: 20000,
        cogs: 12000,
        stock: 10,
      })
    ).id;
    await api("POST", "/products", { name: "Kopi Susu", price: 5000, cogs: 3000, stock: 10 });
    await page.reload();
    await page.getByText("Belum ada diskon").waitFor(UI_WAIT);

    // Per item: the product is chosen from the store's catalogue.
    await page.getByRole("button", { name: "Tambah Diskon" }).click();
    await fillDiscount(page, "Promo Teh", "TEH10", "10");
    await answerDialog(
      page,
      () => save(page).click(),
      "Harap pilih produk untuk diskon individual",
    );
    await page.getByRole("dialog").getByLabel("Cari produk").fill("teh");
    await choose(page, "Produk", "Teh Manis");
    await save(page).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });

    // The whole cart.
    await page.getByRole("button", { name: "Tambah Diskon" }).click();
    await fillDiscount(page, "Hemat Semua", "SEMUA5", "5");
    await choose(page, "Tipe Diskon", "Diskon Semua Item");
    const posts = sentBodies(page, "POST", "/api/discounts");
    await save(page).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(posts).toEqual([
      { name: "Hemat Semua", code: "SEMUA5", type: "for_all_item", percentage: 5 },
    ]);

    // A code already in use is refused and the dialog stays open.
    await page.getByRole("button", { name: "Tambah Diskon" }).click();
    await fillDiscount(page, "Lagi", "TEH10", "20");
    await choose(page, "Tipe Diskon", "Diskon Semua Item");
    await answerDialog(page, () => save(page).click(), "Gagal menyimpan diskon");
    await page.getByRole("dialog").getByRole("button", { name: "Batal" }).click();

    const cards = page.getByTestId("discount-card");
    await expect.poll(() => cards.count(), UI_WAIT).toBe(2);
    expect(await page.getByText("1–2 data dari 2 diskon").count()).toBe(1);
    const stored = await api<StoredDiscount[]>("GET", "/discounts");
    expect(
      stored.map(({ code, type, percentage, product_id }) => ({
        code,
        type,
        percentage,
        product_id,
      })),
    ).toEqual([
      { code: "TEH10", type: "individual_item", percentage: 10, product_id: teh },
      { code: "SEMUA5", type: "for_all_item", percentage: 5, product_id: null },
    ]);

    // The cashier takes both codes: 20.000 - 10% + 5.000, and 2 × 5.000 - 5%.
    const perItem = await sellWith(page, api, ["Teh Manis", "Kopi Susu"], "TEH10");
    expect(perItem).toMatchObject({ total_amount: 23000, discount: "TEH10" });
    const wholeCart = await sellWith(page, api, ["Kopi Susu", "Kopi Susu"], "SEMUA5");
    expect(wholeCart).toMatchObject({ total_amount: 9500, discount: "SEMUA5" });

    // Editing only the percentage sends it alone; the product's name is read back.
    await page.goto("/diskon");
    await page.getByRole("button", { name: "Edit diskon Promo Teh" }).click();
    const dialog = page.getByRole("dialog");
    await dialog
      .getByRole("combobox", { name: "Produk" })
      .filter({ hasText: "Teh Manis" })
      .waitFor(UI_WAIT);
    await dialog.getByLabel("Persentase Diskon (%)").fill("15");
    const patches = sentBodies(page, "PATCH", "/api/discounts/");
    await save(page).click();
    await dialog.waitFor({ state: "detached" });
    expect(patches).toEqual([{ percentage: 15 }]);
    await cards.filter({ hasText: "Promo Teh" }).getByText("15%").waitFor(UI_WAIT);

    await answerDialog(
      page,
      () => page.getByRole("button", { name: "Hapus diskon Hemat Semua" }).click(),
      "Apakah Anda yakin ingin menghapus diskon ini?",
    );
    await expect.poll(() => cards.count(), UI_WAIT).toBe(1);
    expect((await api<StoredDiscount[]>("GET", "/discounts")).map((d) => d.code)).toEqual([
      "TEH10",
    ]);

    // Another store shows none of these.
    await switchStore(page, "Toko Lain");
    await page.getByText("Belum ada diskon").waitFor(UI_WAIT);
    expect(await cards.count()).toBe(0);
    await page.context().close();
  });
});

describe("expenses", { timeout: 180_000 }, () => {
  async function addExpense(
    page: Page,
    fields: { amount: string; description: string; date: string; category: string; method: string },
  ) {
    await page.getByRole("button", { name: "Tambah Pengeluaran" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByLabel("Jumlah").fill(fields.amount);
    await dialog.getByLabel("Deskripsi").fill(fields.description);
    await dialog.getByLabel("Tanggal").fill(fields.date);
    await choose(page, "Kategori", fields.category);
    await choose(page, "Metode Pembayaran", fields.method);
    await save(page).click();
    await dialog.waitFor({ state: "detached" });
  }

  const figures = async (page: Page) =>
    (await page.getByTestId("figure").allInnerTexts()).map((text) => text.replace(/\s+/g, " "));
  const rows = (page: Page) => page.getByTestId("expense-row");

  async function showPeriod(page: Page, tab: string, count: number) {
    await page.getByRole("tab", { name: tab, exact: true }).click();
    await expect.poll(() => rows(page).count(), UI_WAIT).toBe(count);
  }

  async function exportCsv(page: Page): Promise<string> {
    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Export" }).click();
    await page.getByRole("menuitem", { name: "Export to CSV" }).click();
    const path = await (await download).path();
    return readFileSync(path, "utf8");
  }

  it("records expenses across two periods with figures and exports per period", async () => {
    const { page, api } = await owner("Toko Biaya", "/pengeluaran");
    await page.getByText("Belum ada pengeluaran").waitFor(UI_WAIT);
    const today = new Date().toISOString().slice(0, 10);

    // A description of spaces is refused on the screen.
    await page.getByRole("button", { name: "Tambah Pengeluaran" }).click();
    await page.getByRole("dialog").getByLabel("Deskripsi").fill("   ");
    await answerDialog(
      page,
      () => save(page).click(),
      "Harap isi semua field yang wajib: Deskripsi",
    );
    await page.getByRole("dialog").getByRole("button", { name: "Batal" }).click();

    const posts = sentBodies(page, "POST", "/api/expenses");
    await addExpense(page, {
      amount: "150000",
      description: "Listrik",
      date: today,
      category: "Tagihan",
      method: "Kartu",
    });
    await addExpense(page, {
      amount: "30.000",
      description: "Gaji harian",
      date: today,
      category: "Gaji",
      method: "Qris",
    });
    await addExpense(page, {
      amount: "1.500,50",
      description: "Plastik",
      date: "2024-03-14",
      category: "Pembelian",
      method: "Cash",
    });
    expect(posts[2]).toEqual({
      amount: 1500.5,
      description: "Plastik",
      date: "2024-03-14T00:00:00.000Z",
      category: "pembelian",
      payment_method: "cash",
    });

    await expect.poll(() => rows(page).count(), UI_WAIT).toBe(3);
    expect(await figures(page)).toEqual([
      "Total Pengeluaran 3",
      "Total Jumlah Rp 181.500,5",
      "Total Transaksi 3",
      "Rata-rata Rp 60.500",
    ]);
    const kartu = rows(page).filter({ hasText: "Listrik" });
    expect(await kartu.getByRole("cell").allInnerTexts()).toEqual([
      "Rp 150.000",
      "Listrik",
      "tagihan",
      "Kartu",
      expect.stringMatching(/^\d{2} \w{3} \d{4}, \d{2}\.\d{2}$/),
      "",
    ]);

    await showPeriod(page, "Hari ini", 2);
    await expect
      .poll(() => figures(page), UI_WAIT)
      .toEqual([
        "Total Pengeluaran 2",
        "Total Jumlah Rp 180.000",
        "Total Transaksi 2",
        "Rata-rata Rp 90.000",
      ]);
    const todays = await exportCsv(page);
    expect(todays).toContain("Listrik");
    expect(todays).toContain("Gaji harian");
    expect(todays).not.toContain("Plastik");

    await showPeriod(page, "Tahun ini", 2);
    await showPeriod(page, "3 Tahun ini", 3);
    await showPeriod(page, "Kemarin", 0);
    await page.getByText("Belum ada pengeluaran").waitFor(UI_WAIT);
    await showPeriod(page, "Semua", 3);
    const everything = await exportCsv(page);
    expect(everything).toContain("Plastik");

    // An unchanged save sends an empty change; a new category sends only that.
    const patches = sentBodies(page, "PATCH", "/api/expenses/");
    const plastik = (await api<{ id: number; description: string }[]>("GET", "/expenses")).find(
      (expense) => expense.description === "Plastik",
    );
    await page.getByRole("button", { name: `Edit pengeluaran ${plastik?.id}` }).click();
    await expect
      .poll(() => page.getByRole("dialog").getByLabel("Tanggal").inputValue())
      .toBe("2024-03-14");
    await save(page).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    await page.getByRole("button", { name: `Edit pengeluaran ${plastik?.id}` }).click();
    await choose(page, "Kategori", "Operasional");
    await save(page).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(patches).toEqual([{}, { category: "operasional" }]);

    // The narrow layout shows category and method as stored.
    await page.setViewportSize({ width: 360, height: 740 });
    await page
      .getByTestId("expense-card")
      .filter({ hasText: "Plastik" })
      .getByText("operasional · cash")
      .waitFor(UI_WAIT);
    await page.setViewportSize({ width: 1280, height: 800 });

    await answerDialog(
      page,
      () => page.getByRole("button", { name: `Hapus pengeluaran ${plastik?.id}` }).click(),
      "Apakah Anda yakin ingin menghapus pengeluaran ini?",
    );
    await expect.poll(() => rows(page).count(), UI_WAIT).toBe(2);

    await switchStore(page, "Toko Lain");
    await page.getByText("Belum ada pengeluaran").waitFor(UI_WAIT);
    expect(await rows(page).count()).toBe(0);
    await page.context().close();
  });
});
