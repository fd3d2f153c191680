import { describe, expect, it } from "vitest";
import { validateCharts } from "./validateCharts";

const line = {
  id: "sales_trend",
  type: "line",
  unit: "idr",
  title: "Tren penjualan",
  description: "Omzet harian",
  note: "",
  labels: ["2026-12-01", "2026-12-02"],
  series: [{ name: "Omzet", values: [15000, 0] }],
};
const donut = {
  id: "financial_summary",
  type: "donut",
  unit: "idr",
  title: "Ringkasan",
  description: "Laba dan biaya",
  note: "Catatan",
  labels: ["Laba", "Pengeluaran"],
  series: [{ name: "Nilai", values: [3, 1] }],
};
const bar = {
  ...line,
  id: "top_products",
  type: "bar",
  unit: "count",
  labels: ["Kopi"],
  series: [{ name: "Terjual", values: [7] }],
};

describe("validateCharts", () => {
  it.each<[string, unknown, string[]]>([
    ["not a list", { 0: line }, []],
    [
      "three valid charts keep the first two",
      [line, donut, bar],
      ["sales_trend", "financial_summary"],
    ],
    ["a repeated id keeps the first", [line, { ...line, title: "Lagi" }], ["sales_trend"]],
    ["a non-object entry is skipped", ["x", line], ["sales_trend"]],
    ["only the first two entries are read", ["x", null, line], []],
    ["unknown id", [{ ...line, id: "profit_forecast" }], []],
    ["unknown type", [{ ...line, type: "pie" }], []],
    ["unknown unit", [{ ...line, unit: "usd" }], []],
    ["empty title", [{ ...line, title: "" }], []],
    ["title of 121 characters", [{ ...line, title: "t".repeat(121) }], []],
    ["description of 241 characters", [{ ...line, description: "d".repeat(241) }], []],
    ["note of 501 characters", [{ ...line, note: "n".repeat(501) }], []],
    ["note missing", [{ ...line, note: undefined }], []],
    ["no labels", [{ ...line, labels: [], series: [{ name: "a", values: [] }] }], []],
    [
      "31 labels",
      [
        {
          ...line,
          labels: Array.from({ length: 31 }, (_, i) => `L${i}`),
          series: [{ name: "a", values: Array(31).fill(1) }],
        },
      ],
      [],
    ],
    ["an empty label", [{ ...line, labels: ["", "b"] }], []],
    ["a series with one value fewer", [{ ...line, series: [{ name: "Omzet", values: [1] }] }], []],
    ["four series", [{ ...line, series: Array(4).fill({ name: "s", values: [1, 2] }) }], []],
    ["a value given as text", [{ ...line, series: [{ name: "s", values: ["1", 2] }] }], []],
    ["a value of 2^53", [{ ...line, series: [{ name: "s", values: [2 ** 53, 1] }] }], []],
    ["a value of -(2^53)", [{ ...line, series: [{ name: "s", values: [-(2 ** 53), 1] }] }], []],
    [
      "a value of 2^53 - 1",
      [{ ...line, series: [{ name: "s", values: [2 ** 53 - 1, -5] }] }],
      ["sales_trend"],
    ],
    ["an empty series name", [{ ...line, series: [{ name: "", values: [1, 2] }] }], []],
    ["a donut with two series", [{ ...donut, series: [donut.series[0], donut.series[0]] }], []],
    ["a donut with a negative value", [{ ...donut, series: [{ name: "n", values: [3, -1] }] }], []],
    ["a donut whose values are all 0", [{ ...donut, series: [{ name: "n", values: [0, 0] }] }], []],
    [
      "a bar with 3 series",
      [{ ...bar, series: Array(3).fill({ name: "s", values: [1] }) }],
      ["top_products"],
    ],
  ])("%s", (_label, input, ids) => {
    expect(validateCharts(input).map((c) => c.id)).toEqual(ids);
  });

  it("returns copies that a later change of the input does not reach", () => {
    const input = structuredClone(line);
    const [chart] = validateCharts([input]);
    input.labels[0] = "changed";
    input.series.forEach((series) => series.values.fill(1));
    expect(chart?.labels).toEqual(["2026-12-01", "2026-12-02"]);
    expect(chart?.series).toEqual([{ name: "Omzet", values: [15000, 0] }]);
    expect(chart?.note).toBe("");
  });
});
