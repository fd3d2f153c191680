import ExcelJS from "exceljs";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Product } from "../../core/api/products";
import { csvReportText } from "./csvReport";
import { PRODUCT_REPORT, TRANSACTION_REPORT, type ReportSale } from "./reportKinds";
import { xlsxReportBytes } from "./xlsxReport";

const product = (fields: Partial<Product>): Product => ({
  id: 1,
  name: "Kopi",
  price: 15000,
  cogs: 9000,
  description: null,
  stock: 4,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
  ...fields,
});

const sales: ReportSale[] = [
  {
    id: 7,
    total_amount: 1250000,
    created_at: "2026-03-05T02:07:00.000Z",
    voided_at: null,
    void_reason: null,
    items: [
      {
        id: 1,
        product_id: 1,
        product_variation_id: null,
        quantity: 2,
        price: 1,
        product_name: "A",
        variation_name: null,
      },
      {
        id: 2,
        product_id: 2,
        product_variation_id: null,
        quantity: 3,
        price: 1,
        product_name: "B",
        variation_name: null,
      },
    ],
  },
  {
    id: -3,
    total_amount: 5000,
    created_at: "2026-03-05T02:07:00.000Z",
    voided_at: "2026-03-06T00:00:00.000Z",
    void_reason: "salah input",
    items: [],
  },
];

// Dates are written in the device's zone; the fixture's device is in Jakarta (UTC+7).
beforeEach(() => {
  vi.stubEnv("TZ", "Asia/Jakarta");
});

describe("csv reports", () => {
  it("quotes a formula product name and doubles quotes in a description", () => {
    const text = csvReportText(PRODUCT_REPORT, [
      product({
        name: "=1+2",
        description: 'Biji "arabika"',
        bundle_quantity: 3,
        bundle_price: 14000,
      }),
      product({ name: "Teh", cogs: undefined as unknown as number }),
    ]);
    expect(text.split("\n")).toEqual([
      "\uFEFFNama Produk,Deskripsi,Stok,Harga,COGS,Jumlah Bundle,Harga Bundle",
      '"\'=1+2","Biji ""arabika""","4","Rp 15.000","Rp 9.000","3","Rp 14.000"',
      '"Teh","-","4","Rp 15.000","Rp 0","0","Rp 0"',
    ]);
  });

  it("counts the items of a sale and names its status", () => {
    const lines = csvReportText(TRANSACTION_REPORT, sales).split("\n");
    expect(lines[0]).toBe(
      "\uFEFFID Transaksi,Total Barang,Jumlah,Tanggal,Status,Alasan Pembatalan",
    );
    expect(lines[1]).toMatch(/^"7","5","Rp 1\.250\.000","05 Mar 2026, 09[.:]07","Aktif",""$/);
    expect(lines[2]).toMatch(/^"'-3","0","Rp 5\.000",".*","Dibatalkan","salah input"$/);
  });
});

describe("xlsx reports", () => {
  it("reads back as one sheet with numbers where numbers belong", async () => {
    const bytes = await xlsxReportBytes(TRANSACTION_REPORT, sales);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(bytes);
    expect(book.worksheets.map((sheet) => sheet.name)).toEqual(["Transaksi"]);
    const sheet = book.getWorksheet("Transaksi");
    const rows = sheet
      ?.getSheetValues()
      .slice(1)
      .map((row) => (row as unknown[]).slice(1));
    expect(rows?.[0]).toEqual([
      "ID Transaksi",
      "Total Barang",
      "Jumlah",
      "Tanggal",
      "Status",
      "Alasan Pembatalan",
    ]);
    expect(rows?.[1]).toEqual([
      7,
      5,
      1250000,
      expect.stringMatching(/^05 Mar 2026, 09[.:]07$/),
      "Aktif",
      "",
    ]);
    expect(rows?.[2]?.slice(0, 3)).toEqual([-3, 0, 5000]);
    expect(rows?.[2]?.slice(4)).toEqual(["Dibatalkan", "salah input"]);
  });

  it("keeps absent bundle values of products empty", async () => {
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await xlsxReportBytes(PRODUCT_REPORT, [product({})]));
    const values = book.getWorksheet("Produk")?.getRow(2).values as unknown[];
    expect(values.slice(1)).toEqual(["Kopi", "-", 4, 15000, 9000]);
  });
});
