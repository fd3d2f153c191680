import { describe, expect, it } from "vitest";
import {
  readRupiahText,
  RUPIAH_DECIMAL_POINT,
  RUPIAH_FORMAT_INVALID,
  RUPIAH_TOO_LARGE,
  RUPIAH_TOO_MANY_DECIMALS,
} from "./rupiahText";

describe("readRupiahText", () => {
  it.each<[string, number | null]>([
    ["", null],
    ["   ", null],
    ["0", 0],
    ["1500", 1500],
    ["1.500", 1500],
    ["1500,50", 1500.5],
    ["1.500,50", 1500.5],
    ["1.500,5", 1500.5],
    ["1.500,", 1500],
    ["0,75", 0.75],
    ["12.345.678,09", 12345678.09],
    ["Rp 25.000", 25000],
    ["Rp25.000,25", 25000.25],
    // A digit typed onto the end of a grouped amount while editing it.
    ["1.5000", 15000],
    ["007", 7],
  ])("%j -> %j", (typed, value) => {
    expect(readRupiahText(typed)).toEqual({ ok: true, value });
  });

  it.each<[string, string]>([
    ["1.5", RUPIAH_DECIMAL_POINT],
    ["1500.50", RUPIAH_DECIMAL_POINT],
    ["1.500.5", RUPIAH_DECIMAL_POINT],
    ["1500.", RUPIAH_DECIMAL_POINT],
    ["1500,505", RUPIAH_TOO_MANY_DECIMALS],
    ["1,500,50", RUPIAH_FORMAT_INVALID],
    ["-500", RUPIAH_FORMAT_INVALID],
    ["12a", RUPIAH_FORMAT_INVALID],
    ["1 500", RUPIAH_FORMAT_INVALID],
    [",5", RUPIAH_FORMAT_INVALID],
    ["1.50,5", RUPIAH_FORMAT_INVALID],
    ["99999999999999999", RUPIAH_TOO_LARGE],
  ])("%j is refused", (typed, message) => {
    expect(readRupiahText(typed)).toEqual({ ok: false, message });
  });
});
