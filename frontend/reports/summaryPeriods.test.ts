import { describe, expect, it } from "vitest";
import { inTimeZone } from "../test/timeZone";
import { periodCaption, summaryRange, type SummaryPeriodId } from "./summaryPeriods";

describe("summaryRange in Jakarta", () => {
  inTimeZone("Asia/Jakarta");

  it.each<[string, string, SummaryPeriodId, string, string]>([
    ["mid month", "2026-12-15T10:00:00", "harian", "2026-12-09", "2026-12-15"],
    ["week across a month edge", "2026-03-03T00:30:00", "harian", "2026-02-25", "2026-03-03"],
    [
      "four weeks across a year edge",
      "2026-01-10T23:59:00",
      "mingguan",
      "2025-12-14",
      "2026-01-10",
    ],
    ["twelve months in January", "2026-01-31T08:00:00", "bulanan", "2025-02-01", "2026-01-31"],
    ["twelve months in December", "2026-12-01T08:00:00", "bulanan", "2026-01-01", "2026-12-01"],
    ["five years", "2026-06-30T08:00:00", "tahunan", "2022-01-01", "2026-06-30"],
    ["three years", "2026-01-01T00:00:00", "3tahun", "2024-01-01", "2026-01-01"],
    ["five years, other caption", "2026-06-30T08:00:00", "5tahun", "2022-01-01", "2026-06-30"],
  ])("%s", (_name, now, period, start, end) => {
    expect(summaryRange(period, new Date(now), {})).toEqual({ start, end });
  });

  it("local midnight stays on its local day, whatever the UTC date", () => {
    // 00:30 in Jakarta is still the previous day in UTC.
    expect(summaryRange("harian", new Date("2026-03-01T00:30:00+07:00"), {})).toEqual({
      start: "2026-02-23",
      end: "2026-03-01",
    });
  });

  it("all time has no bounds; a custom period needs both days", () => {
    const now = new Date("2026-12-15T10:00:00");
    expect(summaryRange("semua", now, {})).toBeNull();
    expect(summaryRange("custom", now, { from: new Date(2026, 11, 1) })).toBe("incomplete");
    expect(
      summaryRange("custom", now, { from: new Date(2026, 11, 1), to: new Date(2026, 11, 7) }),
    ).toEqual({ start: "2026-12-01", end: "2026-12-07" });
  });
});

describe("periodCaption", () => {
  it.each<[SummaryPeriodId, { start: string; end: string } | null, string]>([
    ["semua", null, "Semua Data"],
    ["3tahun", { start: "2024-01-01", end: "2026-01-01" }, "3 Tahun Terakhir (Per Kuartal)"],
    ["custom", null, "Periode Kustom"],
    ["custom", { start: "2026-12-01", end: "2027-01-07" }, "1 Des 2026 - 7 Jan 2027"],
  ])("%s", (period, range, caption) => {
    expect(periodCaption(period, range)).toBe(caption);
  });
});
