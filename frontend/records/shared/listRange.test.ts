import { describe, expect, it } from "vitest";
import { resizedWidth, type ResizableColumn } from "./columnWidths";
import { listRangeText } from "./listRange";

describe("listRangeText", () => {
  it.each([
    [1, 20, 45, "1 - 20 data dari 45 produk"],
    [3, 20, 45, "41 - 45 data dari 45 produk"],
    [1, 20, 20, "1 - 20 data dari 20 produk"],
    [2, 100, 101, "101 - 101 data dari 101 produk"],
    [1, 20, 0, ""],
  ])("page %i of size %i over %i rows reads %j", (page, size, total, text) => {
    expect(listRangeText(page, size, total, "produk")).toBe(text);
  });
});

describe("resizedWidth", () => {
  const name: ResizableColumn = { id: "nama", header: "Nama", min: 150, max: 400, width: 180 };
  it.each([
    [180, 50, 230],
    [180, -10, 170],
    [180, -100, 150],
    [180, 500, 400],
    [400, 1, 400],
    [150, 0, 150],
  ])("from %i moved by %i gives %i", (start, delta, width) => {
    expect(resizedWidth(name, start, delta)).toBe(width);
  });
});
