import { jsPDF } from "jspdf";
import { describe, expect, it } from "vitest";
import type { Product } from "../../core/api/products";
import { buildPdfReport } from "./pdfReport";
import { placeRows, type RowLayout } from "./pdfRows";
import { PRODUCT_REPORT } from "./reportKinds";

// A4 is 297 mm high; rows end 14 mm above the bottom (283 mm) and a new page starts at 24 mm.
const LINE = 3.5;
const layout = (wrap: RowLayout["wrap"]): RowLayout => ({
  pageHeight: 297,
  firstY: 57,
  lineHeight: LINE,
  wrap,
  widths: [40, 40],
});
/** Splits every "|" into a new line, so the fixture says how many lines a cell has. */
const byBars = (text: string) => text.split("|");

describe("pdf row placement", () => {
  it.each([
    [
      "one-line rows are 7 mm apart",
      [
        ["a", "b"],
        ["c", "d"],
      ],
      [57, 64],
      [0, 0],
    ],
    [
      "a row is as tall as its tallest wrapped cell",
      [
        ["a|b|c", "d"],
        ["e", "f|g"],
        ["h", "i"],
      ],
      [57, 57 + 7 + 2 * LINE, 57 + 14 + 3 * LINE],
      [0, 0, 0],
    ],
    [
      "a row that does not fit starts the next page at 24 mm",
      [["x"], ["y|y|y|y|y|y"]],
      [276, 24],
      [0, 1],
    ],
  ])("%s", (_name, rows, ys, pages) => {
    const placed = placeRows(rows, { ...layout(byBars), firstY: ys[0] ?? 0 });
    expect(placed.map((row) => row.y)).toEqual(ys);
    expect(placed.map((row) => row.page)).toEqual(pages);
  });

  it("cuts a cell taller than a page so that its row still fits on one", () => {
    const tall = Array.from({ length: 200 }, (_, i) => `baris ${i}`).join("|");
    const [row] = placeRows([[tall, "x"]], layout(byBars));
    expect(row?.y).toBe(24);
    expect(row?.page).toBe(1);
    expect((row?.y ?? 0) + (row?.height ?? 0)).toBeLessThanOrEqual(283);
    expect(row?.cells[0]?.at(-1)).toMatch(/\.\.\.$/);
  });

  it("measures real wrapping: a long description pushes the next row down", () => {
    const doc = new jsPDF({ unit: "mm", format: "a4" });
    doc.setFontSize(8);
    const wrap = (text: string, width: number) => doc.splitTextToSize(text, width) as string[];
    const long = "Biji kopi arabika dari Gayo, disangrai sedang, digiling kasar untuk tubruk";
    expect(wrap(long, 38).length).toBeGreaterThan(1);
    const placed = placeRows(
      [
        [long, "x"],
        ["Teh", "y"],
      ],
      { ...layout(wrap), lineHeight: doc.getLineHeight() / doc.internal.scaleFactor },
    );
    const lines = placed[0]?.cells[0]?.length ?? 0;
    // 8 pt text at the default 1.15 line spacing is 3.2456 mm per line.
    expect(placed[1]?.y).toBeCloseTo(57 + 7 + (lines - 1) * 3.2456, 3);
  });
});

describe("pdf report", () => {
  it("has the title, the export time and one page more when rows overflow", () => {
    const products: Product[] = Array.from({ length: 40 }, (_, i) => ({
      id: i,
      name: `Produk ${i}`,
      price: 1000,
      cogs: 500,
      description: "deskripsi yang cukup panjang untuk dibungkus menjadi beberapa baris teks",
      stock: i,
      bundle_quantity: null,
      bundle_price: null,
      photo_url: null,
    }));
    const doc = buildPdfReport(PRODUCT_REPORT, products, new Date("2026-12-15T07:05:09Z"));
    const source = doc.output();
    expect(source).toContain("(Laporan Produk) Tj");
    expect(source).toMatch(/\(Tanggal Export: 15\/12\/2026, \d\d[.:]05[.:]09\) Tj/);
    // 40 rows of three lines (13.5 mm each) need more than one page; one-line rows would fit on two.
    expect(doc.getNumberOfPages()).toBe(3);
  });
});
