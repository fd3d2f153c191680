import type { Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { configureChat } from "./support/aiChatSettings";
import {
  createStoreDirectly,
  newAccount,
  newContext,
  signUpDirectly,
  type ContextOptions,
} from "./support/accounts";
import { FAKE_PROVIDER_KEY, startFakeAiProvider } from "./support/fakeAiProvider";
import { setUpWebEdition } from "./support/webEdition";

const provider = await startFakeAiProvider();
const web = setUpWebEdition({
  args: ["--ai-test-provider", provider.address, "--ai-test-ca", provider.certificate],
});
afterAll(() => provider.stop());

async function adminWithSale(
  options: ContextOptions = { viewport: { width: 1280, height: 900 } },
): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin, options);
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

const TREND_CHART = "Grafik Tren penjualan 30 hari";
const SUGGESTIONS = [
  "Bagaimana penjualan toko saya 30 hari terakhir?",
  "Produk apa yang stoknya menipis?",
  "Apa yang bisa saya lakukan untuk meningkatkan penjualan?",
];

describe("AI chat as it looks", () => {
  it("draws the chart's series in the dark theme's colours when the dark theme is on", async () => {
    const page = await adminWithSale({
      viewport: { width: 1280, height: 900 },
      colorScheme: "dark",
    });
    await configure(page, FAKE_PROVIDER_KEY);
    await ask(page, "Bagaimana penjualan minggu ini?");
    const figure = page.getByRole("img", { name: TREND_CHART });
    await figure.waitFor();

    expect(await page.evaluate(() => document.documentElement.className)).toContain("dark");
    const lines = figure.locator("path.recharts-line-curve");
    await lines.nth(1).waitFor();
    const strokes = await lines.evaluateAll((paths) =>
      paths.map((path) => getComputedStyle(path).stroke),
    );
    // The dark theme's revenue (#67e8dc) and profit (#bef264) tones.
    expect(strokes).toEqual(["rgb(103, 232, 220)", "rgb(190, 242, 100)"]);
  });

  // 360 px is the narrowest common phone, where the longest suggestion used to run past it.
  it.each([
    { width: 390, height: 844 },
    { width: 360, height: 740 },
  ])("fits the empty chat in a phone's width ($width × $height)", async (viewport) => {
    const page = await adminWithSale({ viewport, hasTouch: true });
    const suggestions = SUGGESTIONS.map((text) => page.getByRole("button", { name: text }));
    await suggestions[0]?.waitFor();

    const overflow = await page.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const all = [...document.body.querySelectorAll("*")];
      const past = all
        .filter((element) => {
          const box = element.getBoundingClientRect();
          return box.width > 0 && box.height > 0 && (box.right > width + 0.5 || box.left < -0.5);
        })
        .map((element) => element.outerHTML.slice(0, 120));
      const sideways = all
        .filter((element) => {
          const scroll = getComputedStyle(element).overflowX;
          return (
            (scroll === "auto" || scroll === "scroll") &&
            element.scrollWidth > element.clientWidth + 0.5
          );
        })
        .map((element) => element.outerHTML.slice(0, 120));
      return { width, scrollWidth: document.documentElement.scrollWidth, past, sideways };
    });
    expect(overflow.width).toBe(viewport.width);
    expect(overflow.past).toEqual([]);
    expect(overflow.sideways).toEqual([]);
    expect(overflow.scrollWidth).toBe(viewport.width);
    for (const suggestion of suggestions) {
      const box = await suggestion.boundingBox();
      expect(box && box.x + box.width).toBeLessThanOrEqual(viewport.width);
    }
  });

  it("shrinks the question box back to one line after sending", async () => {
    const page = await adminWithSale({ viewport: { width: 390, height: 844 }, hasTouch: true });
    await configure(page, FAKE_PROVIDER_KEY);
    const suggestions = SUGGESTIONS.map((text) => page.getByRole("button", { name: text }));
    await suggestions[0]?.waitFor();

    const questionBox = page.getByLabel("Pertanyaan tentang toko");
    const height = () => questionBox.evaluate((box) => box.getBoundingClientRect().height);
    const oneLine = await height();

    // Typed lines grow the box; a suggestion then takes their place and is sent.
    await questionBox.fill("Baris satu\nBaris dua\nBaris tiga");
    expect(await height()).toBeGreaterThan(oneLine);
    await suggestions[0]?.click();
    expect(await questionBox.inputValue()).toBe(SUGGESTIONS[0]);
    await page.getByRole("button", { name: "Kirim" }).click();
    await page.getByRole("img", { name: TREND_CHART }).waitFor();
    expect(await questionBox.inputValue()).toBe("");
    expect(await height()).toBe(oneLine);

    // Typed lines sent with Enter.
    await questionBox.fill("Bagaimana stok kopi?\nDan stok gula?\nDan stok teh?");
    expect(await height()).toBeGreaterThan(oneLine);
    await questionBox.press("Enter");
    await page.getByRole("img", { name: TREND_CHART }).nth(1).waitFor();
    expect(await questionBox.inputValue()).toBe("");
    expect(await height()).toBe(oneLine);
  });

  it("empties the key field when another provider is chosen", async () => {
    const page = await adminWithSale();
    await page.getByRole("button", { name: "Konfigurasi" }).click();
    const dialog = page.getByRole("dialog", { name: "Konfigurasi Asisten AI" });
    await dialog.getByLabel("API key OpenAI").fill("sk-kunci-openai");

    await dialog.getByLabel("Penyedia AI").click();
    await page.getByRole("option", { name: "Google Gemini" }).click();
    expect(await dialog.getByLabel("API key Google Gemini").inputValue()).toBe("");
    expect(await dialog.getByLabel("Base URL").inputValue()).toBe(
      "https://generativelanguage.googleapis.com/v1beta",
    );

    // Choosing the first provider again does not bring its key back.
    await dialog.getByLabel("Penyedia AI").click();
    await page.getByRole("option", { name: "OpenAI", exact: true }).click();
    expect(await dialog.getByLabel("API key OpenAI").inputValue()).toBe("");
    await dialog.getByRole("button", { name: "Selesai" }).click();
    expect(await page.getByLabel("Pertanyaan tentang toko").getAttribute("placeholder")).toBe(
      "Isi API key Anda, lalu mulai bertanya…",
    );
  });
});
