import type { Locator, Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import { FAKE_PROVIDER_KEY, startFakeAiProvider } from "./support/fakeAiProvider";
import { setUpWebEdition } from "./support/webEdition";

const provider = await startFakeAiProvider();
const web = setUpWebEdition({
  args: ["--ai-test-provider", provider.address, "--ai-test-ca", provider.certificate],
});
afterAll(() => provider.stop());

const STORE = "Warung Draf";

const KOPI = { name: "Kopi", price: 15000, cogs: 10000, stock: 20 };

async function adminOfStore(
  product: Record<string, unknown> = KOPI,
): Promise<{ page: Page; headers: Record<string, string> }> {
  const context = await newContext(web.browser, web.service.webOrigin, {
    viewport: { width: 1280, height: 900 },
  });
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("draf"));
  await createStoreDirectly(page, "Toko Lain");
  const storeId = await createStoreDirectly(page, STORE);
  const headers = { "x-tavelo-organization": storeId };
  const created = await page.request.post("/api/products", { headers, data: product });
  expect(created.status()).toBe(201);
  await page.goto("/ai-connect");
  return { page, headers };
}

async function askForDrafts(page: Page) {
  await page.getByRole("button", { name: "Konfigurasi" }).click();
  const dialog = page.getByRole("dialog", { name: "Konfigurasi Asisten AI" });
  await dialog.getByLabel("Base URL").fill(provider.draftsBaseUrl);
  await dialog.getByLabel("API key OpenAI").fill(FAKE_PROVIDER_KEY);
  await dialog.getByRole("button", { name: "Selesai" }).click();
  await page.getByLabel("Pertanyaan tentang toko").fill("Catat struk belanja ini.");
  await page.getByRole("button", { name: "Kirim" }).click();
}

async function choose(form: Locator, label: string, option: string) {
  await form.getByRole("combobox", { name: label }).click();
  await form.page().getByRole("option", { name: option, exact: true }).click();
}

async function switchStore(page: Page, name: string) {
  const picker = page.getByTestId("store-picker");
  await picker.getByRole("button", { expanded: false }).click();
  await picker.getByRole("button", { name: new RegExp(name) }).click();
  await expect.poll(() => picker.textContent(), { timeout: 15_000 }).toContain(name);
}

async function rows(page: Page, headers: Record<string, string>, list: string) {
  const answer = await page.request.get(`/api/${list}?offset=0&limit=100`, { headers });
  expect(answer.status()).toBe(200);
  return (await answer.json()) as Record<string, unknown>[];
}

describe("records the assistant proposes", { timeout: 180_000 }, () => {
  it("become records once, only after they were corrected and confirmed", async () => {
    const { page, headers } = await adminOfStore();
    await askForDrafts(page);
    await page.getByText("Saya membaca struknya.\nPeriksa draf sebelum disimpan.").waitFor();

    const expense = page.getByRole("region", { name: `Tinjau draf pengeluaran · ${STORE}` });
    const saveExpense = expense.getByRole("button", { name: "Simpan ke Tavelo" });
    const confirmExpense = expense.getByRole("checkbox", {
      name: `Saya sudah memeriksa data dan menyetujui pencatatan baru di ${STORE}.`,
    });
    // The proposal has no category: it cannot be saved until one is chosen.
    await confirmExpense.check();
    expect(await saveExpense.isDisabled()).toBe(true);
    await choose(expense, "Kategori", "Pembelian");
    expect(await confirmExpense.isChecked()).toBe(false);
    await confirmExpense.check();
    await saveExpense.click();
    await expense.getByText(new RegExp(`^Tersimpan di ${STORE} · ID \\d+$`)).waitFor();
    expect(await expense.getByLabel("Deskripsi pengeluaran").isDisabled()).toBe(true);

    await page.getByText(`Draf penjualan · ${STORE}`).waitFor();
    await page.getByText("1 item · 2026-03-05. Belum ada data disimpan.").waitFor();
    await page.getByRole("button", { name: "Tinjau draf penjualan" }).click();
    const sale = page.getByRole("region", { name: `Tinjau draf penjualan · ${STORE}` });
    await sale.getByText("Dari sumber: Kopi susu · Belum cocok dengan katalog").waitFor();
    const check = sale.getByRole("button", { name: "Hitung dan periksa total" });
    expect(await check.isDisabled()).toBe(true);
    await choose(sale, "Produk Tavelo", "Kopi");
    await sale.getByText("Katalog: Kopi · Rp 15.000 · stok 20").waitFor();
    await sale.getByLabel("Jumlah item 1").fill("2");
    await check.click();
    await sale.getByText("Total dari katalog: Rp 30.000").waitFor();
    await sale.getByText("Item 1: 2 × Rp 15.000").waitFor();
    expect(await sale.getByText(/^Total berbeda dengan struk/).count()).toBe(0);

    // A change after the check asks for a new one before the sale can be saved.
    const confirmSale = sale.getByRole("checkbox");
    await sale.getByLabel("Jumlah item 1").fill("3");
    expect(await sale.getByText("Total dari katalog:").count()).toBe(0);
    expect(await confirmSale.isDisabled()).toBe(true);
    await sale.getByLabel("Jumlah item 1").fill("2");
    await check.click();
    await sale.getByText("Total dari katalog: Rp 30.000").waitFor();
    await confirmSale.check();
    await sale.getByRole("button", { name: "Simpan ke Tavelo" }).click();
    await sale.getByText(new RegExp(`^Tersimpan di ${STORE} · ID \\d+$`)).waitFor();

    const sales = await rows(page, headers, "transactions");
    expect(sales).toHaveLength(1);
    expect(sales[0]).toMatchObject({ total_amount: 30000, payment_method: "cash" });
    const expenses = await rows(page, headers, "expenses");
    expect(expenses).toHaveLength(1);
    expect(expenses[0]).toMatchObject({
      description: "Beli gula",
      amount: 40000,
      category: "pembelian",
      date: "2026-03-05T00:00:00.000Z",
    });
    const products = await rows(page, headers, "products");
    expect(products).toHaveLength(1);
    expect(products[0]).toMatchObject({ name: "Kopi", stock: 18 });

    // Another store's chat starts empty: no draft of this store is left on screen.
    await switchStore(page, "Toko Lain");
    await page.getByText("Ada yang ingin ditanyakan?").waitFor();
    expect(await page.getByText(/Tinjau draf|Draf penjualan/).count()).toBe(0);
    await page.context().close();
  });

  it("are priced at the variation chosen for a product with variations", async () => {
    const { page, headers } = await adminOfStore({
      name: "Teh",
      price: 5000,
      cogs: 3000,
      stock: 0,
      variations: [
        { name: "Kecil", price: 8000, cogs: 4000, stock: 10 },
        { name: "Besar", price: 12000, cogs: 6000, stock: 7 },
      ],
    });
    await askForDrafts(page);
    await page.getByRole("button", { name: "Tinjau draf penjualan" }).click();
    const sale = page.getByRole("region", { name: `Tinjau draf penjualan · ${STORE}` });
    await choose(sale, "Produk Tavelo", "Teh");
    await sale.getByText("Katalog: Teh · pilih SKU di bawah").waitFor();
    await choose(sale, "SKU variasi", "Besar · Rp 12.000 · stok 7");
    await sale.getByLabel("Jumlah item 1").fill("2");
    await sale.getByRole("button", { name: "Hitung dan periksa total" }).click();
    await sale.getByText("Total dari katalog: Rp 24.000").waitFor();
    await sale.getByText("Item 1: 2 × Rp 12.000").waitFor();
    // The receipt said 30 000: the difference is pointed out, not hidden.
    await sale.getByText(/^Total berbeda dengan struk \(Rp 30\.000\)/).waitFor();
    await sale.getByRole("checkbox").check();
    await sale.getByRole("button", { name: "Simpan ke Tavelo" }).click();
    const saved = sale.getByText(new RegExp(`^Tersimpan di ${STORE} · ID \\d+$`));
    await saved.waitFor();
    const id = /ID (\d+)$/.exec((await saved.textContent()) ?? "")?.[1];

    const answer = await page.request.get(`/api/transactions/${id}`, { headers });
    expect(answer.status()).toBe(200);
    expect(await answer.json()).toMatchObject({
      total_amount: 24000,
      items: [{ quantity: 2, price: 12000, product_name: "Teh", variation_name: "Besar" }],
    });
    const [teh] = await rows(page, headers, "products");
    expect(teh).toMatchObject({
      name: "Teh",
      variations: [
        { name: "Kecil", stock: 10 },
        { name: "Besar", stock: 5 },
      ],
    });
    await page.context().close();
  });
});
