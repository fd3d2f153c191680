import ExcelJS from "exceljs";
import { readFile } from "node:fs/promises";
import type { Download, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { PRINT_AGENT_ORIGIN } from "../printing/transport/printAgent";
import { createStoreDirectly, newAccount, newContext, signUpDirectly } from "./support/accounts";
import { browserWithoutPrinterRoads, printedReceipts } from "./support/printRecorder";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();

interface Sale {
  id: number;
  total_amount: number;
  voided_at: string | null;
  item_count: number;
}

interface Owner {
  page: Page;
  storeId: string;
  api<T>(method: string, path: string, body?: object, storeId?: string): Promise<T>;
  product(fields: object): Promise<number>;
  sell(lines: [number, number][], extra?: object): Promise<Sale>;
}

let saleCount = 0;

async function storeOwner(storeName: string): Promise<Owner> {
  const context = await newContext(web.browser, web.service.webOrigin);
  await context.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort());
  await context.addInitScript(browserWithoutPrinterRoads);
  const page = await context.newPage();
  await page.goto("/login");
  await signUpDirectly(page, newAccount("transaksi"));
  const storeId = await createStoreDirectly(page, storeName);
  const api = async <T>(method: string, path: string, body?: object, store = storeId) => {
    const response = await page.request.fetch(`/api${path}`, {
      method,
      data: body,
      headers: { "X-Tavelo-Organization": store },
    });
    if (!response.ok()) {
      throw new Error(`${method} ${path}: ${response.status()} ${await response.text()}`);
    }
    return (await response.json()) as T;
  };
  return {
    page,
    storeId,
    api,
    product: async (fields) => (await api<{ id: number }>("POST", "/products", fields)).id,
    sell: (lines, extra = {}) =>
      api<Sale>("POST", "/transactions", {
        items: lines.map(([product_id, quantity]) => ({ product_id, quantity })),
        payment_method: "cash",
        idempotency_key: `jual-${(saleCount += 1)}`,
        ...extra,
      }),
  };
}

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const figure = (page: Page, label: string) =>
  page.getByTestId("sale-figure").filter({ hasText: label }).locator("p").nth(1);
const rows = (page: Page) => page.getByTestId("sale-row");

/** The sale numbers the table shows, top to bottom. */
const shownNumbers = (page: Page) => rows(page).getByTestId("sale-number").allInnerTexts();

async function switchStore(page: Page, name: string): Promise<void> {
  await page.getByTestId("store-picker").getByRole("button").first().click();
  await page.getByRole("button", { name: new RegExp(name) }).click();
}

async function openSaleMenu(page: Page, id: number): Promise<void> {
  await page.getByRole("button", { name: `Aksi transaksi ${id}` }).click();
}

/** The machine may be busy with other builds: answers get a generous while to show. */
const eventually = <T>(read: () => Promise<T> | T) => expect.poll(read, { timeout: 30_000 });

const OLD_TIME = "2020-06-01T03:00:00.000Z";

describe("transactions", { timeout: 240_000 }, () => {
  it("filters, searches, shows a code discount, voids with stock back and prints again", async () => {
    const owner = await storeOwner("Toko Transaksi");
    const { page } = owner;
    const kopi = await owner.product({ name: "Kopi", price: 10000, cogs: 6000, stock: 100 });
    const teh = await owner.product({ name: "Teh", price: 5000, cogs: 2000, stock: 10 });
    await owner.api("POST", "/discounts", {
      name: "Hemat",
      code: "HEMAT10",
      type: "for_all_item",
      percentage: 10,
    });
    const coded = await owner.sell(
      [
        [kopi, 2],
        [teh, 1],
      ],
      { discount_code: "HEMAT10" },
    );
    const old = await owner.sell([[kopi, 1]], { created_at: OLD_TIME });
    expect(coded.total_amount).toBe(22500);

    await page.goto("/transaksi");
    await eventually(() => figure(page, "Total Transaksi").innerText()).toBe("2");
    expect(await figure(page, "Total Jumlah").innerText()).toBe("Rp 32.500");
    await page.getByText("(Semua data)").waitFor();

    // This year holds only the coded sale.
    await page.getByRole("tab", { name: "Tahun ini", exact: true }).click();
    await eventually(() => figure(page, "Total Transaksi").innerText()).toBe("1");
    await eventually(() => rows(page).count()).toBe(1);
    expect(await rows(page).first().innerText()).toContain("HEMAT10");

    // Searching by number across the whole history.
    await page.getByRole("tab", { name: "Semua" }).click();
    await page.getByLabel("Cari transaksi").fill(String(old.id));
    await eventually(() => rows(page).count()).toBe(1);
    expect(await rows(page).first().innerText()).toContain(String(old.id));
    await page.getByLabel("Cari transaksi").fill("");
    await eventually(() => rows(page).count()).toBe(2);

    // Detail of the coded sale: the code's percentage and the amount it took off.
    await openSaleMenu(page, coded.id);
    await page.getByRole("menuitem", { name: "Detail" }).click();
    const detail = page.getByRole("dialog", { name: `Transaction ${coded.id}` });
    await detail.getByText("Discount: HEMAT10 (10%)").waitFor();
    await detail.getByText("-Rp 2.500").waitFor();
    expect(await detail.getByTestId("detail-total").innerText()).toBe("Rp 22.500");

    // Void: four letters and a space are not a reason.
    await detail.getByPlaceholder("Alasan pembatalan atau retur").fill("abcd ");
    expect(await button(page, "Konfirmasi pembatalan").isDisabled()).toBe(true);
    await detail.getByPlaceholder("Alasan pembatalan atau retur").fill("salah input");
    await button(page, "Konfirmasi pembatalan").click();
    await detail.getByText(/^Transaksi dibatalkan pada .+\. Alasan: salah input$/).waitFor();
    expect(await detail.getByRole("button", { name: "Cetak struk" }).isDisabled()).toBe(true);
    await detail.getByRole("button", { name: "Tutup", exact: true }).last().click();

    // The figures drop by the voided sale and its pieces are back in stock.
    await eventually(() => figure(page, "Total Transaksi").innerText()).toBe("1");
    expect(await figure(page, "Total Jumlah").innerText()).toBe("Rp 10.000");
    await rows(page).filter({ hasText: "Dibatalkan" }).waitFor();
    expect((await owner.api<{ stock: number }>("GET", `/products/${kopi}`)).stock).toBe(99);
    expect((await owner.api<{ stock: number }>("GET", `/products/${teh}`)).stock).toBe(10);

    // Printing again from the list and from the detail, to the browser's HTML receipt.
    await openSaleMenu(page, old.id);
    await page.getByRole("menuitem", { name: "Cetak struk" }).click();
    const [fromList = ""] = await printedReceipts(page, 1);
    expect(fromList).toContain("Kopi");
    expect(fromList).toContain("Toko Transaksi");
    await openSaleMenu(page, old.id);
    await page.getByRole("menuitem", { name: "Detail" }).click();
    await page
      .getByRole("dialog", { name: `Transaction ${old.id}` })
      .getByRole("button", { name: "Cetak struk" })
      .click();
    expect(await printedReceipts(page, 2)).toHaveLength(2);
    await page.keyboard.press("Escape");

    // Another store: nothing of the first store stays on the screen.
    const other = await createStoreDirectly(page, "Toko Lain");
    const roti = await owner.api<{ id: number }>(
      "POST",
      "/products",
      { name: "Roti", price: 7000, stock: 5 },
      other,
    );
    const elsewhere = await owner.api<Sale>(
      "POST",
      "/transactions",
      { items: [{ product_id: roti.id, quantity: 1 }], idempotency_key: "lain-1" },
      other,
    );
    await page.reload();
    await eventually(() => shownNumbers(page)).toEqual([String(elsewhere.id)]);
    await switchStore(page, "Toko Transaksi");
    await eventually(() => shownNumbers(page)).toEqual([String(coded.id), String(old.id)]);
    await eventually(() => figure(page, "Total Jumlah").innerText()).toBe("Rp 10.000");
    await switchStore(page, "Toko Lain");
    await eventually(() => shownNumbers(page)).toEqual([String(elsewhere.id)]);
    expect(await figure(page, "Total Jumlah").innerText()).toBe("Rp 7.000");
    await page.context().close();
  });

  it("corrects a sale of 3 to 5 pieces of a product whose stock is now 2", async () => {
    const owner = await storeOwner("Toko Koreksi");
    const { page } = owner;
    const roti = await owner.product({ name: "Roti", price: 7000, cogs: 4000, stock: 5 });
    const sale = await owner.sell([[roti, 3]], { discount_percent: 12.5 });

    await page.goto("/transaksi");
    await openSaleMenu(page, sale.id);
    await page.getByRole("menuitem", { name: "Edit" }).click();
    const dialog = page.getByRole("dialog", { name: "Edit Transaksi" });
    await dialog.getByTestId("correction-line").waitFor();
    expect(await dialog.getByLabel("Persen diskon").inputValue()).toBe("12.5");

    const alerts: string[] = [];
    page.on("dialog", (alert) => {
      alerts.push(alert.message());
      void alert.dismiss();
    });
    await dialog.getByLabel("Jumlah Roti").fill("6");
    await eventually(() => alerts).toEqual(["Insufficient stock. Available: 5"]);
    await dialog.getByLabel("Jumlah Roti").fill("5");
    await dialog.getByText("5 x Rp 7.000 = Rp 35.000").waitFor();

    const patch = page.waitForRequest((request) => request.method() === "PATCH");
    await button(page, "Simpan perubahan").click();
    const body = (await patch).postDataJSON() as Record<string, unknown>;
    expect(body).toEqual({
      items: [{ product_id: roti, quantity: 5 }],
      payment_method: "cash",
      discount_percent: 12.5,
      revision: 0,
    });
    await dialog.waitFor({ state: "detached" });

    const stored = await owner.api<Sale & { corrections: unknown[] }>(
      "GET",
      `/transactions/${sale.id}`,
    );
    expect(stored.item_count).toBe(5);
    expect(stored.total_amount).toBe(30625); // 35 000 less 12.5 %
    expect(stored.corrections).toHaveLength(1);
    expect((await owner.api<{ stock: number }>("GET", `/products/${roti}`)).stock).toBe(0);
    await eventually(() => rows(page).first().innerText()).toContain("Rp 30.625");
    await page.context().close();
  });

  it("exports a filtered list of a few hundred sales to CSV, XLSX and PDF", async () => {
    const owner = await storeOwner("Toko Laporan");
    const { page } = owner;
    const kopi = await owner.product({ name: "Kopi", price: 1000, stock: 10_000 });
    const ids: number[] = [];
    for (let i = 0; i < 260; i += 1) ids.push((await owner.sell([[kopi, 1 + (i % 3)]])).id);
    for (let i = 0; i < 5; i += 1) await owner.sell([[kopi, 1]], { created_at: OLD_TIME });
    await owner.api("POST", `/transactions/${ids[0]}/void`, { reason: "uji ekspor" });

    await page.goto("/transaksi");
    await page.getByRole("tab", { name: "Tahun ini", exact: true }).click();
    await eventually(() => figure(page, "Total Transaksi").innerText()).toBe("259");

    const download = async (label: string): Promise<{ name: string; bytes: Buffer }> => {
      const waiting = page.waitForEvent("download");
      await page.getByRole("button", { name: "Export" }).click();
      await page.getByRole("menuitem", { name: label }).click();
      const file: Download = await waiting;
      return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
    };
    const today = new Date().toISOString().slice(0, 10);

    const csv = await download("Export to CSV");
    expect(csv.name).toBe(`transaksi_${today}.csv`);
    const lines = csv.bytes.toString("utf8").split("\n");
    expect(lines[0]).toBe(
      "\uFEFFID Transaksi,Total Barang,Jumlah,Tanggal,Status,Alasan Pembatalan",
    );
    expect(lines).toHaveLength(261);
    const csvIds = lines.slice(1).map((line) => Number(/^"(\d+)"/.exec(line)?.[1]));
    expect(csvIds.sort((a, b) => a - b)).toEqual([...ids].sort((a, b) => a - b));
    expect(lines.find((line) => line.startsWith(`"${ids[0]}",`))).toMatch(
      /,"Dibatalkan","uji ekspor"$/,
    );

    const xlsx = await download("Export to XLSX");
    expect(xlsx.name).toBe(`transaksi_${today}.xlsx`);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(new Uint8Array(xlsx.bytes).buffer);
    const sheet = book.getWorksheet("Transaksi");
    expect(sheet?.rowCount).toBe(261);
    const second = ids[1] ?? 0;
    const row = sheet?.getRows(2, 260)?.find((r) => r.getCell(1).value === second);
    expect(row?.values).toEqual([undefined, second, 2, 2000, expect.any(String), "Aktif", ""]);

    const pdf = await download("Export to PDF");
    expect(pdf.name).toBe(`transaksi_${today}.pdf`);
    const source = pdf.bytes.toString("latin1");
    expect(source.startsWith("%PDF-")).toBe(true);
    expect(source).toContain("(Laporan Transaksi) Tj");
    const drawn = new Set([...source.matchAll(/\((\d+)\) Tj/g)].map((m) => Number(m[1])));
    for (const id of ids) expect(drawn.has(id)).toBe(true);
    await page.context().close();
  });
});
