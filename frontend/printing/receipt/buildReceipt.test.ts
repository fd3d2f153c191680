import { describe, expect, it } from "vitest";
import { decodeEscPos } from "../testing/escposDecoder";
import { BRAND_RASTER } from "./brandRaster";
import { buildReceipt, buildTestPage } from "./buildReceipt";
import { rasterizeLogo, type LogoRaster } from "./logoRaster";
import { DEFAULT_RECEIPT_DESIGN } from "./receiptDesign";
import type { ReceiptSale } from "./receiptSale";

const SAMPLE_SALE: ReceiptSale = {
  id: 123,
  // No zone: read in the device's own zone, so the printed time is 10.30 everywhere.
  created_at: "2026-10-19T10:30:00",
  payment_method: "cash",
  total_amount: 35000,
  items: [
    { product_name: "Produk contoh A", quantity: 2, price: 10000 },
    { product_name: "Produk contoh B", quantity: 1, price: 15000 },
  ],
};

const sp = (count: number) => " ".repeat(count);
const dashes = (count: number) => "-".repeat(count);
const lines = (bytes: Uint8Array) => decodeEscPos(bytes).lines;

const BRAND_END = ["", "", "<raster 96x24><LF>", "Aplikasi kasir terpercaya"];

describe("buildReceipt", () => {
  /** The sample sale's lines for W columns: the right texts end at the last column. */
  function sampleLines(width: number, trailer: string): string[] {
    const columns = (left: string, right: string) =>
      left + sp(width - left.length - right.length) + right;
    return [
      "<init><center><bold>Toko Maju",
      "</bold>STRUK TRANSAKSI",
      "<left>" + dashes(width),
      columns("No.", "#123"),
      columns("Tanggal", "19 Okt 2026, 10.30"),
      columns("Bayar", "cash"),
      dashes(width),
      "Produk contoh A",
      columns("2 x Rp 10.000", "Rp 20.000"),
      "Produk contoh B",
      columns("1 x Rp 15.000", "Rp 15.000"),
      dashes(width),
      "<bold>" + columns("TOTAL", "Rp 35.000"),
      "</bold><center>",
      "Terima kasih sudah berbelanja.",
      ...BRAND_END,
      trailer,
    ];
  }

  it("matches the worked spacing of the sample sale", () => {
    const lines58 = sampleLines(32, "<feed 2>");
    expect([lines58[3], lines58[8], lines58[12]]).toEqual([
      "No." + sp(25) + "#123",
      "2 x Rp 10.000" + sp(10) + "Rp 20.000",
      "<bold>TOTAL" + sp(18) + "Rp 35.000",
    ]);
    const lines80 = sampleLines(48, "");
    expect([lines80[4], lines80[5]]).toEqual([
      "Tanggal" + sp(23) + "19 Okt 2026, 10.30",
      "Bayar" + sp(39) + "cash",
    ]);
  });

  it.each([
    [58, undefined, 32, "<feed 2>"],
    [80, { feedLines: 3, cutMode: "standard" }, 48, "<feed 3><cut>"],
  ])("lays out the sample sale on %s mm paper", (paperWidth, settings, width, trailer) => {
    const design = { ...DEFAULT_RECEIPT_DESIGN, paperWidth };
    expect(lines(buildReceipt(SAMPLE_SALE, "Toko Maju", settings, design))).toEqual(
      sampleLines(width, trailer),
    );
  });

  it("starts with reset, centre and bold, and sends no code page command", () => {
    const bytes = buildReceipt(SAMPLE_SALE, "Toko Maju");
    expect([...bytes.subarray(0, 8)]).toEqual([27, 64, 27, 97, 1, 27, 69, 1]);
    const hasCodePage = bytes.some((b, i) => b === 27 && bytes[i + 1] === 116);
    expect(hasCodePage).toBe(false);
  });

  it("closes with the brand raster frame and the trailer bytes", () => {
    const bytes = [...buildReceipt(SAMPLE_SALE, "Toko Maju", { feedLines: 0, cutMode: "legacy" })];
    const frame = bytes.findIndex((b, i) => b === 29 && bytes[i + 1] === 118);
    expect(bytes.slice(frame, frame + 8)).toEqual([29, 118, 48, 0, 12, 0, 24, 0]);
    expect(bytes.slice(frame + 8, frame + 8 + 288)).toEqual([...BRAND_RASTER.data]);
    expect(bytes.slice(frame + 296, frame + 299)).toEqual([10, 13, 10]);
    expect(bytes.slice(-2)).toEqual([27, 105]);
  });

  it.each([
    {
      name: "space after 32 characters",
      product: "Kopi susu gula aren ukuran besar" + " dingin es",
      expected: ["Kopi susu gula aren ukuran besar", "dingin es"],
    },
    {
      name: "no space at all",
      product: "A".repeat(32) + "B".repeat(8),
      expected: ["A".repeat(32), "B".repeat(8)],
    },
    {
      name: "accents and other scripts",
      product: "Café  Crème\u00a0日本",
      expected: ["Cafe Creme"],
    },
  ])("wraps a long product name: $name", ({ product, expected }) => {
    const sale = { ...SAMPLE_SALE, items: [{ product_name: product, quantity: 1.5, price: 1001 }] };
    const printed = lines(buildReceipt(sale, "Toko", undefined, DEFAULT_RECEIPT_DESIGN));
    const start = printed.indexOf(dashes(32), 3) + 1;
    expect(printed.slice(start, start + expected.length + 1)).toEqual([
      ...expected,
      "1.5 x Rp 1.001" + sp(10) + "Rp 1.502",
    ]);
  });

  it("prints the charged total of a discounted sale and no discount line", () => {
    const sale = { ...SAMPLE_SALE, total_amount: 31500, discount: "Diskon 10%" };
    const printed = lines(buildReceipt(sale, "Toko", undefined, DEFAULT_RECEIPT_DESIGN));
    expect(printed).toContain("<bold>TOTAL" + sp(18) + "Rp 31.500");
    expect(printed.join("\n")).not.toContain("Diskon");
  });

  it("prints a voided or offline sale like any other, with its own number", () => {
    const sale = { ...SAMPLE_SALE, id: -7, voided_at: "2026-10-20T00:00:00Z" };
    const printed = lines(buildReceipt(sale, "Toko", undefined, DEFAULT_RECEIPT_DESIGN));
    expect(printed[3]).toBe("No." + sp(26) + "#-7");
  });

  it("prints address, contact and footer lines as given, and the short footer without a design", () => {
    const design = {
      address: "Jl. Merdeka 1\tBlok A\n\nBandung",
      contact: "0812-3456",
      footer: "",
    };
    const printed = lines(
      buildReceipt({ id: 5, total_amount: undefined }, "  Toko \n Maju ", undefined, design),
    );
    expect(printed.slice(0, 7)).toEqual([
      "<init><center><bold>Toko Maju",
      "</bold>Jl. Merdeka 1 Blok A",
      "",
      "Bandung",
      "0812-3456",
      "STRUK TRANSAKSI",
      "<left>" + dashes(32),
    ]);
    expect(printed.slice(7, 15)).toEqual([
      "No." + sp(27) + "#5",
      "Tanggal" + sp(24) + "-",
      dashes(32),
      dashes(32),
      "<bold>TOTAL" + sp(23) + "Rp 0",
      "</bold><center>",
      "",
      "",
    ]);
    const bare = lines(buildReceipt(SAMPLE_SALE, "Toko"));
    expect(bare).toContain("Terima kasih");
  });

  it("prints the logo raster centred before the store name", () => {
    // 10 x 2 pixels: the first row black, the second white.
    const pixels = new Uint8Array(10 * 2 * 4);
    for (let i = 0; i < 10; i += 1) pixels.set([0, 0, 0, 255], i * 4);
    for (let i = 10; i < 20; i += 1) pixels.set([255, 255, 255, 255], i * 4);
    const logo = rasterizeLogo(pixels, 10, 2);
    const decoded = decodeEscPos(buildReceipt(SAMPLE_SALE, "Toko", undefined, {}, logo));
    expect(decoded.lines[0]).toBe("<init><center><raster 16x2><LF><bold>Toko");
    expect(decoded.rasters[0]?.rows).toEqual(["##########......", "................"]);
    const hidden = buildReceipt(SAMPLE_SALE, "Toko", undefined, { showLogo: false }, logo);
    expect(lines(hidden)[0]).toBe("<init><center><bold>Toko");
  });

  it.each<[string, LogoRaster]>([
    ["too wide", { width: 257, height: 1, data: new Uint8Array(33) }],
    ["one byte short", { width: 16, height: 2, data: new Uint8Array(3) }],
  ])("refuses a logo raster that is %s", (_, logo) => {
    expect(() => buildReceipt(SAMPLE_SALE, "Toko", undefined, {}, logo)).toThrow(
      "Logo struk tidak valid.",
    );
  });

  it("refuses to print without a store name", () => {
    expect(() => buildReceipt(SAMPLE_SALE, " \n ")).toThrow("Pilih toko sebelum mencetak struk.");
    expect(() => buildTestPage("")).toThrow("Pilih toko sebelum mencetak struk.");
  });
});

describe("buildTestPage", () => {
  it("prints the store name, the test text and the brand at 32 columns", () => {
    const name = "Toko Serba Ada Sumber Rejeki Makmur Jaya";
    expect(lines(buildTestPage(name, { feedLines: 1, cutMode: "standard" }))).toEqual([
      "<init><center><bold>Toko Serba Ada Sumber Rejeki",
      "Makmur Jaya",
      "</bold>TES CETAK",
      "",
      "Printer siap digunakan.",
      ...BRAND_END,
      "<feed 1><cut>",
    ]);
  });
});
