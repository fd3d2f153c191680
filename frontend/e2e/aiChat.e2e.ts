import type { Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { configureChat } from "./support/aiChatSettings";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import { FAKE_PROVIDER_KEY, startFakeAiProvider } from "./support/fakeAiProvider";
import { setUpWebEdition } from "./support/webEdition";

const provider = await startFakeAiProvider();
const web = setUpWebEdition({
  args: ["--ai-test-provider", provider.address, "--ai-test-ca", provider.certificate],
});
afterAll(() => provider.stop());

async function adminWithSale(): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin, {
    viewport: { width: 1280, height: 900 },
  });
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("ai"));
  const storeId = await createStoreDirectly(page, "Warung Asisten");
  const headers = { "x-tavelo-organization": storeId };
  const product = await page.request.post("/api/products", {
    headers,
    data: { name: "Kopi", price: 15000, cogs: 10000, stock: 20 },
  });
  const { id } = (await product.json()) as { id: number };
  const sale = await page.request.post("/api/transactions", {
    headers,
    data: {
      items: [{ product_id: id, quantity: 2 }],
      payment_method: "cash",
      idempotency_key: "ai-e2e-sale",
    },
  });
  expect(sale.status()).toBe(201);
  await page.goto("/ai-connect");
  return page;
}

function configure(page: Page, key: string) {
  return configureChat(page, provider.baseUrl, key);
}

async function ask(page: Page, question: string) {
  await page.getByLabel("Pertanyaan tentang toko").fill(question);
  await page.getByRole("button", { name: "Kirim" }).click();
}

describe("AI chat in the browser", () => {
  it("streams the answer with its phases and shows a chart of the store's sales", async () => {
    const page = await adminWithSale();
    await page.getByText("Mulai chat dengan API key Anda sendiri.").waitFor();
    await configure(page, FAKE_PROVIDER_KEY);
    await ask(page, "Bagaimana penjualan minggu ini?");

    const streaming = page.getByTestId("ai-streaming");
    await streaming.getByText("Menerima jawaban AI…").waitFor();
    await streaming.getByText("Omzet toko naik minggu ini.").waitFor();

    const figure = page.getByRole("img", { name: "Grafik Tren penjualan 30 hari" });
    await figure.waitFor();
    expect(await streaming.count()).toBe(0);
    await expect(
      page.getByText("Omzet toko naik minggu ini.\nPertahankan stok kopi.").count(),
    ).resolves.toBe(1);
    await page.getByText("Lihat data grafik").click();
    const lastRow = page.locator("figure table tbody tr").last();
    const cells = await lastRow.locator("th, td").allTextContents();
    expect(cells.slice(1)).toEqual(["Rp 30.000", "Rp 10.000"]);
    await page.getByText(/^Data penjualan .+ · Diperbarui \d{2}\.\d{2} WIB$/).waitFor();
  });

  it("shows the provider's refusal of a wrong key and keeps the question", async () => {
    const page = await adminWithSale();
    await configure(page, "sk-salah");
    await ask(page, "Produk apa yang stoknya menipis?");
    await page
      .getByRole("alert")
      .getByText(
        "API key ditolak penyedia AI. Periksa key dan akun penyedia Anda. Pertanyaan tetap ada di kolom chat.",
      )
      .waitFor();
    expect(await page.getByLabel("Pertanyaan tentang toko").inputValue()).toBe(
      "Produk apa yang stoknya menipis?",
    );
  });
});
