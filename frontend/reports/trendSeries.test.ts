import { describe, expect, it } from "vitest";
import type { SummaryDay } from "../core/api/summary";
import { axisValueLabel, trendSeries } from "./trendSeries";

const day = (date: string, revenue: number, profit = 0, expenses = 0): SummaryDay => ({
  date,
  revenue,
  profit,
  expenses,
});

describe("trendSeries", () => {
  it.each([
    ["62 days apart: daily, every day", "2026-01-01", "2026-03-04", "daily", 63, "1 Jan", "4 Mar"],
    ["63 days apart: monthly", "2026-01-01", "2026-03-05", "monthly", 3, "Jan 26", "Mar 26"],
    ["one day", "2026-05-01", "2026-05-01", "daily", 1, "1 Mei", "1 Mei"],
    ["across a year end", "2025-12-30", "2026-01-02", "daily", 4, "30 Des", "2 Jan"],
  ])("%s", (_name, first, last, mode, count, firstLabel, lastLabel) => {
    const series = trendSeries([day(last, 5), day(first, 3)]);
    expect(series?.mode).toBe(mode);
    expect(series?.points).toHaveLength(count);
    expect(series?.points[0]?.label).toBe(firstLabel);
    expect(series?.points.at(-1)?.label).toBe(lastLabel);
    expect(series?.points.reduce((sum, p) => sum + p.revenue, 0)).toBe(8);
  });

  it("months without data stand on the axis as zeros and days sum into their month", () => {
    const series = trendSeries([
      day("2026-03-02", 100, 40, 7),
      day("2025-11-10", 10, 4, 1),
      day("2025-11-28", 20, 8, 2),
    ]);
    expect(series?.points).toEqual([
      { bucket: "2025-11", label: "Nov 25", revenue: 30, profit: 12, expense: 3 },
      { bucket: "2025-12", label: "Des 25", revenue: 0, profit: 0, expense: 0 },
      { bucket: "2026-01", label: "Jan 26", revenue: 0, profit: 0, expense: 0 },
      { bucket: "2026-02", label: "Feb 26", revenue: 0, profit: 0, expense: 0 },
      { bucket: "2026-03", label: "Mar 26", revenue: 100, profit: 40, expense: 7 },
    ]);
  });

  it("days without data in a daily span are zeros", () => {
    const series = trendSeries([day("2026-02-27", 5), day("2026-03-02", 9)]);
    expect(series?.points.map((p) => [p.bucket, p.revenue])).toEqual([
      ["2026-02-27", 5],
      ["2026-02-28", 0],
      ["2026-03-01", 0],
      ["2026-03-02", 9],
    ]);
  });

  it("no rows, no chart", () => {
    expect(trendSeries([])).toBeNull();
  });
});

describe("axisValueLabel", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [1000, "1 rb"],
    [250_400, "250 rb"],
    [1_000_000, "1 jt"],
    [1_250_000, "1,3 jt"],
    [12_000_000, "12 jt"],
    [-3_500_000, "-3,5 jt"],
  ])("%d reads %s", (value, label) => {
    expect(axisValueLabel(value)).toBe(label);
  });
});
