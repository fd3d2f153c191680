import { describe, expect, it } from "vitest";
import { discountRangeText } from "./DiscountFooter";

describe("discountRangeText", () => {
  it.each<[number, number, string]>([
    [1, 41, "1–20 data dari 41 diskon"],
    [2, 41, "21–40 data dari 41 diskon"],
    [3, 41, "41–41 data dari 41 diskon"],
    [1, 7, "1–7 data dari 7 diskon"],
    [1, 0, ""],
  ])("page %i of %i discounts -> %j", (page, total, text) => {
    expect(discountRangeText(page, total)).toBe(text);
  });
});
