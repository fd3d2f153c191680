import { describe, expect, it } from "vitest";
import { receiptStoreName, toPrinterText, twoColumns, wrapText } from "./printerText";
import { formatReceiptDate, formatRupiah } from "./receiptFormat";

describe("printer text", () => {
  it.each([
    [null, ""],
    [
      "  Señor\u00a0Piñata \n\t ok ",
      "Senor Piñata ok".normalize("NFD").replace(/[\u0300-\u036f]/g, ""),
    ],
    ["Rp\u00a01.000", "Rp 1.000"],
    ["Kopi ☕ susu", "Kopi susu"],
    ["Тест", ""],
  ])("folds %j to %j", (input, expected) => {
    expect(toPrinterText(input)).toBe(expected);
  });

  it("wraps at the last space that fits, else hard", () => {
    expect(wrapText("aaa bbb ccc", 7)).toBe("aaa bbb\r\nccc");
    expect(wrapText("abcdefghij", 4)).toBe("abcd\r\nefgh\r\nij");
    expect(wrapText(" ", 4)).toBe("");
  });

  it("keeps at least one space between columns and cuts the left text", () => {
    expect(twoColumns("Tanggal", "-", 10)).toBe("Tanggal  -\r\n");
    expect(twoColumns("Nama sangat panjang", "Rp 1.000", 12)).toBe("Nam Rp 1.000\r\n");
    expect(twoColumns("A", "123456", 4)).toBe("A 3456\r\n");
  });

  it("collapses the store name and refuses an empty one", () => {
    expect(receiptStoreName(" Toko\t\nMaju  ")).toBe("Toko Maju");
    expect(() => receiptStoreName("   ")).toThrow("Pilih toko sebelum mencetak struk.");
  });
});

describe("receipt formats", () => {
  it.each([
    [35000, "Rp\u00a035.000"],
    [-1500.5, "-Rp\u00a01.501"],
    [2.5, "Rp\u00a03"],
    [1234567, "Rp\u00a01.234.567"],
    [Number.NaN, "Rp\u00a00"],
    [undefined, "Rp\u00a00"],
  ])("formats %s as %j", (amount, text) => {
    expect(formatRupiah(amount)).toBe(text);
  });

  it.each([
    ["2026-10-19T10:30:00", "19 Okt 2026, 10.30"],
    ["2026-05-03T07:05:00", "03 Mei 2026, 07.05"],
    ["", "-"],
    ["bukan tanggal", "-"],
    [null, "-"],
  ])("formats the date %j as %j", (timestamp, text) => {
    expect(formatReceiptDate(timestamp)).toBe(text);
  });
});
