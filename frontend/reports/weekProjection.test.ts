import { describe, expect, it } from "vitest";
import type { SummaryDay } from "../core/api/summary";
import { projectWeek } from "./weekProjection";

const TODAY = "2026-03-21";
const DAY_MS = 86_400_000;
/** The date `n` days before TODAY. */
const before = (n: number) =>
  new Date(Date.parse(`${TODAY}T00:00:00Z`) - n * DAY_MS).toISOString().slice(0, 10);
const sales = (entries: Array<[number, number]>): SummaryDay[] =>
  entries.map(([ago, revenue]) => ({ date: before(ago), revenue, profit: 0, expenses: 0 }));

describe("projectWeek", () => {
  it("earliest entry 20 days back with 7 selling days averages over 20 days", () => {
    const data = sales([
      [20, 1000],
      [15, 2000],
      [12, 3000],
      [9, 1000],
      [6, 2000],
      [3, 4000],
      [1, 1000],
    ]);
    expect(projectWeek(data, TODAY)).toEqual({
      days: 20,
      dailyAverage: 14000 / 20,
      projectedWeek: (14000 / 20) * 7,
      lastSevenDays: 7000, // days 1..7 back: 2000 + 4000 + 1000
      change: ((7000 - 4000) / 4000) * 100, // days 8..14 back: 3000 + 1000
      firstDay: before(20),
      lastDay: before(1),
    });
  });

  it.each([
    [
      "only 6 selling days",
      sales([
        [20, 1],
        [15, 1],
        [12, 1],
        [9, 1],
        [6, 1],
        [1, 1],
      ]),
    ],
    [
      "window under 14 days",
      sales([
        [13, 1],
        [11, 1],
        [9, 1],
        [7, 1],
        [5, 1],
        [3, 1],
        [1, 1],
      ]),
    ],
    [
      "last sale 4 days before yesterday",
      sales([
        [26, 1],
        [22, 1],
        [20, 1],
        [15, 1],
        [12, 1],
        [9, 1],
        [5, 1],
      ]),
    ],
    ["no entries", []],
  ])("no projection: %s", (_name, data) => {
    expect(projectWeek(data, TODAY)).toBeNull();
  });

  it("today's sales never count, entries before the window are left out", () => {
    const steady = sales(Array.from({ length: 40 }, (_, i): [number, number] => [i + 1, 100]));
    const projection = projectWeek([...steady, ...sales([[0, 1_000_000]])], TODAY);
    expect(projection?.days).toBe(28);
    expect(projection?.dailyAverage).toBe(100);
    expect(projection?.projectedWeek).toBe(700);
    expect(projection?.change).toBe(0);
    expect(projection?.firstDay).toBe(before(28));
  });

  it("a quiet previous week gives no change figure", () => {
    const data = sales([
      [20, 5],
      [18, 5],
      [16, 5],
      [7, 5],
      [5, 5],
      [3, 5],
      [2, 5],
      [1, 5],
    ]);
    expect(projectWeek(data, TODAY)?.change).toBeNull();
  });
});
