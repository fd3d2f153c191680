import { deflateSync } from "node:zlib";
import type { Page } from "playwright-core";
import { afterAll, describe, expect, it } from "vitest";
import { newContext, signInDirectly, storeWithMember, type TestAccount } from "./support/accounts";
import { answerDialog } from "./support/dialogs";
import { setUpWebEdition } from "./support/webEdition";

const web = setUpWebEdition();
const pages: Page[] = [];
afterAll(async () => {
  await Promise.allSettled(pages.map((page) => page.context().close()));
});

const SHOTS = "/tmp/h10-shots";
const WIDE = { width: 1280, height: 800 };
const NARROW = { width: 390, height: 800 };

function crc32(bytes: Buffer): number {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit += 1) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

/** A real PNG: a 16 px orange square. */
function orangePng(): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const size = 16;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([
    Buffer.from([0]),
    Buffer.alloc(size * 3, Buffer.from([240, 120, 20])),
  ]);
  const pixels = deflateSync(Buffer.concat(Array.from({ length: size }, () => row)));
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", pixels),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

async function openAs(account: TestAccount, viewport = WIDE): Promise<Page> {
  const context = await newContext(web.browser, web.service.webOrigin, { viewport });
  const page = await context.newPage();
  pages.push(page);
  await page.goto("/login");
  await signInDirectly(page, account);
  await page.goto("/produk");
  return page;
}

const productDialog = (page: Page) => page.getByRole("dialog");

async function fillNewProduct(page: Page, name: string) {
  const dialog = productDialog(page);
  await dialog.getByLabel("Nama Produk").fill(name);
  await dialog.getByLabel("Harga", { exact: true }).fill("15000");
  await dialog.getByLabel("COGS (Harga Pokok Penjualan)").fill("8000");
  await dialog.getByLabel("Deskripsi").fill("Kopi dengan gula aren");
  await dialog.getByLabel("Stok").fill("12");
  await dialog.getByLabel("Jumlah Bundle").fill("3");
  await dialog.getByLabel("Harga Bundle").fill("14000");
}

async function choosePhoto(page: Page, name: string, mimeType: string, buffer: Buffer) {
  await productDialog(page).getByTestId("photo-picker").setInputFiles({ name, mimeType, buffer });
}

async function createWithPhoto(page: Page, name: string) {
  await page.getByRole("button", { name: "Tambah Produk" }).click();
  await productDialog(page).getByRole("heading", { name: "Buat Produk" }).waitFor();
  await answerDialog(
    page,
    () => productDialog(page).getByRole("button", { name: "Simpan" }).click(),
    "Harap isi semua field yang wajib",
  );
  await fillNewProduct(page, name);
  await answerDialog(
    page,
    () => choosePhoto(page, "nota.pdf", "application/pdf", Buffer.from("%PDF-1.4")),
    "Pilih file gambar (PNG, JPG, WebP).",
  );
  await productDialog(page).getByText("Tanpa foto").waitFor();
  await choosePhoto(page, "kopi.png", "image/png", orangePng());
  await productDialog(page).getByRole("img", { name: "Foto produk" }).waitFor();
  await productDialog(page).getByRole("button", { name: "Simpan" }).click();
  await productDialog(page).waitFor({ state: "detached" });
}

async function search(page: Page, text: string) {
  await page.getByLabel("Cari produk").fill(text);
}

async function correctStock(page: Page, openEditor: () => Promise<void>) {
  await openEditor();
  const dialog = productDialog(page);
  await dialog.getByRole("heading", { name: "Edit Produk" }).waitFor();
  await dialog.getByLabel("Stok").fill("5");
  await dialog.getByLabel("Alasan penyesuaian stok").fill(" abcd ");
  await answerDialog(
    page,
    () => dialog.getByRole("button", { name: "Simpan" }).click(),
    "Isi alasan penyesuaian stok minimal 5 karakter.",
  );
  await dialog.getByLabel("Alasan penyesuaian stok").fill("hasil stok opname");
  await dialog.getByRole("button", { name: "Simpan" }).click();
  await dialog.waitFor({ state: "detached" });

  await openEditor();
  await dialog.getByText("Riwayat stok (", { exact: false }).click();
  const line = dialog.getByText(/: 12 → 5 \(hasil stok opname\)$/);
  await line.waitFor();
  expect(await line.innerText()).toMatch(/^\d{1,2}\/\d{1,2}\/\d{4}, \d{2}\.\d{2}\.\d{2}: /);
}

async function figures(page: Page) {
  return page.getByTestId("stock-figure").allInnerTexts();
}

describe("products screen", { timeout: 240_000 }, () => {
  it("lets an admin create, find, edit, correct and delete a product in the wide layout", async () => {
    const { admin } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Produk");
    const page = await openAs(admin);
    await page.getByText("Belum ada produk").waitFor();

    await createWithPhoto(page, "Kopi Aren");
    const row = page.getByRole("row", { name: /Kopi Aren/ });
    await row.waitFor();
    expect(await row.locator("td").allInnerTexts()).toEqual([
      "Kopi Aren",
      "Kopi dengan gula aren",
      "12",
      "Rp 15.000",
      "Rp 8.000",
      "3",
      "Rp 14.000",
      "Tersedia",
      "Edit",
    ]);
    await expect
      .poll(() => row.locator("img").evaluate((img: HTMLImageElement) => img.naturalWidth))
      .toBe(16);
    expect((await figures(page)).map((text) => text.replace(/\s+/g, " "))).toEqual([
      "Total Produk 1",
      "Stok Tersedia 1",
      "Stok Menipis 0",
      "Habis 0",
    ]);

    await search(page, "  zzz ");
    await page.getByText("Tidak ada produk yang ditemukan").waitFor();
    await search(page, " aren ");
    await row.waitFor();
    await page.getByText("1 - 1 data dari 1 produk").waitFor();

    await correctStock(page, () => row.getByRole("button", { name: "Edit" }).click());
    const dialog = productDialog(page);
    // The service's own text for a refused change reaches the user unchanged.
    await dialog.getByLabel("Nama Produk").fill("K".repeat(201));
    await answerDialog(
      page,
      () => dialog.getByRole("button", { name: "Simpan" }).click(),
      "Nama terlalu panjang.",
    );
    await dialog.getByLabel("Nama Produk").fill("Kopi Aren Susu");
    await dialog.getByRole("button", { name: "Simpan" }).click();
    await dialog.waitFor({ state: "detached" });
    await search(page, "");
    const renamed = page.getByRole("row", { name: /Kopi Aren Susu/ });
    await renamed.getByText("Stok Menipis").waitFor();
    await renamed.getByRole("cell", { name: "5", exact: true }).waitFor();

    // Dragging the name column's edge widens it, but never past its maximum.
    const header = page.getByRole("columnheader", { name: "Nama Produk" });
    const handle = header.locator('[title="Drag to resize"]');
    const box = await handle.boundingBox();
    if (!box) throw new Error("the resize handle is not shown");
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 100, box.y + 5, { steps: 4 });
    expect(await page.evaluate(() => document.body.style.cursor)).toBe("col-resize");
    await page.mouse.move(box.x + 600, box.y + 5, { steps: 4 });
    await page.mouse.up();
    expect(Math.round((await header.boundingBox())?.width ?? 0)).toBe(400);
    expect(await page.evaluate(() => document.body.style.cursor)).toBe("");
    await page.screenshot({ path: `${SHOTS}/products-wide.png`, fullPage: true });

    await answerDialog(
      page,
      () => renamed.getByRole("button", { name: "Hapus" }).click(),
      "Apakah Anda yakin ingin menghapus produk ini?",
    );
    await page.getByText("Belum ada produk").waitFor();
  });

  it("lets a user member keep products from the narrow layout", async () => {
    const { member } = await storeWithMember(web.browser, web.service.webOrigin, "Toko Produk");
    const page = await openAs(member, NARROW);
    await page.getByText("Belum ada produk").waitFor();
    await createWithPhoto(page, "Teh Melati");

    const card = page.getByRole("button", { name: "Edit Teh Melati" });
    await card.getByText("12 stok · Rp 15.000 · Rp 8.000 HPP").waitFor();
    await search(page, "melati");
    await card.waitFor();
    await correctStock(page, () => card.click());
    await page.screenshot({ path: `${SHOTS}/products-narrow-dialog.png` });
    await productDialog(page).getByRole("button", { name: "Batal" }).click();
    await card.getByText("Stok Menipis").waitFor();
    await page.screenshot({ path: `${SHOTS}/products-narrow.png`, fullPage: true });

    // Keyboard opens the card too.
    await card.focus();
    await page.keyboard.press("Enter");
    await productDialog(page).getByRole("heading", { name: "Edit Produk" }).waitFor();
    await page.keyboard.press("Escape");
    await productDialog(page).waitFor({ state: "detached" });

    await page.setViewportSize(WIDE);
    const row = page.getByRole("row", { name: /Teh Melati/ });
    await answerDialog(
      page,
      () => row.getByRole("button", { name: "Hapus" }).click(),
      "Apakah Anda yakin ingin menghapus produk ini?",
    );
    // The other layout mounts the screen afresh, with an empty search box.
    await page.getByText("Belum ada produk").waitFor();
  });
});
