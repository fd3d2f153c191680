import { describe, expect, it } from "vitest";
import { formatDateTime } from "./dateTime";
import { formatRupiah } from "./money";

describe("formatRupiah", () => {
  it.each([
    [0, "Rp 0"],
    [1500, "Rp 1.500"],
    [1234567, "Rp 1.234.567"],
    [12500.5, "Rp 12.500,5"],
    [-2000, "Rp -2.000"],
    [Number.NaN, "Rp 0"],
    [null, "Rp 0"],
  ])("%s reads %s", (amount, text) => {
    expect(formatRupiah(amount)).toBe(text);
  });
});

describe("formatDateTime", () => {
  it("uses a 24-hour clock in the id-ID form", () => {
    const afternoon = new Date(2026, 11, 15, 14, 5, 9);
    expect(formatDateTime(afternoon)).toBe("15 Des 2026, 14.05");
    expect(formatDateTime(afternoon, "full")).toBe("15/12/2026, 14.05.09");
  });

  it.each([null, undefined, "", "not a date"])("shows %s as a dash", (value) => {
    expect(formatDateTime(value)).toBe("-");
  });
});
