// Bounds are local days: pin the zone (UTC+7, no daylight saving) so that the UTC texts below
// are the local midnights and last milliseconds of the days named.
process.env.TZ = "Asia/Jakarta";

import { describe, expect, it } from "vitest";
import {
  periodBounds,
  periodHeadingSuffix,
  periodQuery,
  type CustomRange,
  type PeriodTab,
} from "./periodBounds";

// Local wall-clock times in Jakarta.
const SUNDAY_MORNING = new Date(2026, 11, 13, 9, 15); // Sun 13 Dec 2026
const MONDAY_JUST_AFTER_MIDNIGHT = new Date(2026, 11, 14, 0, 30); // still Sunday in UTC
const FIRST_OF_MONTH_SUNDAY = new Date(2026, 2, 1, 8, 0); // Sun 1 Mar 2026
const NEW_YEARS_DAY = new Date(2026, 0, 1, 6, 0); // Thu 1 Jan 2026, still 31 Dec in UTC

describe("periodBounds", () => {
  const cases: [string, PeriodTab, Date, string | undefined, string | undefined][] = [
    ["whole history", "semua", SUNDAY_MORNING, undefined, undefined],
    ["today", "hari-ini", SUNDAY_MORNING, "2026-12-12T17:00:00.000Z", "2026-12-13T16:59:59.999Z"],
    [
      "yesterday",
      "kemarin",
      SUNDAY_MORNING,
      "2026-12-11T17:00:00.000Z",
      "2026-12-12T16:59:59.999Z",
    ],
    [
      "week on a Sunday starts the Monday six days before",
      "mingguan",
      SUNDAY_MORNING,
      "2026-12-06T17:00:00.000Z",
      "2026-12-13T16:59:59.999Z",
    ],
    [
      "week on a Monday that is a Sunday in UTC starts that Monday",
      "mingguan",
      MONDAY_JUST_AFTER_MIDNIGHT,
      "2026-12-13T17:00:00.000Z",
      "2026-12-14T16:59:59.999Z",
    ],
    [
      "week reaching into the previous month",
      "mingguan",
      FIRST_OF_MONTH_SUNDAY,
      "2026-02-22T17:00:00.000Z",
      "2026-03-01T16:59:59.999Z",
    ],
    [
      "month on its first day",
      "bulanan",
      FIRST_OF_MONTH_SUNDAY,
      "2026-02-28T17:00:00.000Z",
      "2026-03-01T16:59:59.999Z",
    ],
    [
      "yesterday across a month end",
      "kemarin",
      FIRST_OF_MONTH_SUNDAY,
      "2026-02-27T17:00:00.000Z",
      "2026-02-28T16:59:59.999Z",
    ],
    [
      "year on New Year's Day",
      "tahunan",
      NEW_YEARS_DAY,
      "2025-12-31T17:00:00.000Z",
      "2026-01-01T16:59:59.999Z",
    ],
    [
      "yesterday across a year end",
      "kemarin",
      NEW_YEARS_DAY,
      "2025-12-30T17:00:00.000Z",
      "2025-12-31T16:59:59.999Z",
    ],
    [
      "three years back from 1 January",
      "3tahun",
      NEW_YEARS_DAY,
      "2022-12-31T17:00:00.000Z",
      "2026-01-01T16:59:59.999Z",
    ],
    [
      "three years back in December",
      "3tahun",
      SUNDAY_MORNING,
      "2022-12-31T17:00:00.000Z",
      "2026-12-13T16:59:59.999Z",
    ],
  ];

  it.each(cases)("%s", (_name, tab, now, startDate, endDate) => {
    expect(periodQuery(periodBounds(tab, now))).toEqual({ startDate, endDate });
  });

  const customCases: [string, CustomRange, string | undefined, string | undefined][] = [
    ["nothing chosen", {}, undefined, undefined],
    ["only the first day", { from: new Date(2026, 11, 1) }, undefined, undefined],
    [
      "both days, times of day ignored",
      { from: new Date(2026, 11, 1, 15, 40), to: new Date(2026, 11, 5, 8, 0) },
      "2026-11-30T17:00:00.000Z",
      "2026-12-05T16:59:59.999Z",
    ],
    [
      "one day",
      { from: new Date(2026, 11, 5), to: new Date(2026, 11, 5) },
      "2026-12-04T17:00:00.000Z",
      "2026-12-05T16:59:59.999Z",
    ],
  ];

  it.each(customCases)("custom period: %s", (_name, range, startDate, endDate) => {
    expect(periodQuery(periodBounds("kustom", SUNDAY_MORNING, range))).toEqual({
      startDate,
      endDate,
    });
  });
});

describe("periodHeadingSuffix", () => {
  it.each<[PeriodTab, CustomRange, string]>([
    ["semua", {}, "(Semua data)"],
    ["hari-ini", {}, "(13 Des 2026, 00.00 - 13 Des 2026, 23.59)"],
    ["bulanan", {}, "(01 Des 2026, 00.00 - 13 Des 2026, 23.59)"],
    ["kustom", { from: new Date(2026, 11, 1), to: new Date(2026, 11, 5) }, ""],
    ["kustom", {}, ""],
  ])("%s %o -> %s", (tab, range, suffix) => {
    expect(periodHeadingSuffix(tab, periodBounds(tab, SUNDAY_MORNING, range))).toBe(suffix);
  });
});
