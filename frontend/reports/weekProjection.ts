import type { SummaryDay } from "../core/api/summary";

export interface WeekProjection {
  /** Days in the averaging window, 14 to 28. */
  days: number;
  dailyAverage: number;
  projectedWeek: number;
  lastSevenDays: number;
  /** Per cent against the seven days before; null when those sold nothing. */
  change: number | null;
  /** YYYY-MM-DD. */
  firstDay: string;
  lastDay: string;
}

const DAY_MS = 86_400_000;
const MAX_WINDOW = 28;
const MIN_WINDOW = 14;
const MIN_SELLING_DAYS = 7;
const MAX_QUIET_DAYS = 3;

const utcDay = (date: string) => Date.parse(`${date.slice(0, 10)}T00:00:00Z`);
const dateText = (t: number) => new Date(t).toISOString().slice(0, 10);

/**
 * Next week's revenue from the average of up to 28 whole days ending yesterday; null when the
 * data is too short, too sparse or too old to say anything useful. `today` is the device's
 * calendar date (YYYY-MM-DD).
 */
export function projectWeek(
  chartData: readonly SummaryDay[],
  today: string,
): WeekProjection | null {
  const todayMs = utcDay(today);
  const yesterday = todayMs - DAY_MS;
  const revenueByDay = new Map<number, number>();
  for (const row of chartData) {
    const day = utcDay(row.date);
    if (Number.isNaN(day) || day >= todayMs) continue;
    revenueByDay.set(day, (revenueByDay.get(day) ?? 0) + (Number(row.revenue) || 0));
  }
  const kept = [...revenueByDay.keys()].sort((a, b) => a - b);
  const first = kept[0];
  const last = kept[kept.length - 1];
  if (first === undefined || last === undefined) return null;
  if (yesterday - last > MAX_QUIET_DAYS * DAY_MS) return null;
  const days = Math.min(MAX_WINDOW, Math.round((yesterday - first) / DAY_MS) + 1);
  if (days < MIN_WINDOW) return null;

  const start = yesterday - (days - 1) * DAY_MS;
  const daily = Array.from({ length: days }, (_, i) => revenueByDay.get(start + i * DAY_MS) ?? 0);
  if (daily.filter((revenue) => revenue > 0).length < MIN_SELLING_DAYS) return null;

  const sum = (values: number[]) => values.reduce((total, v) => total + v, 0);
  const dailyAverage = sum(daily) / days;
  const lastSevenDays = sum(daily.slice(-7));
  const previous = sum(daily.slice(-14, -7));
  return {
    days,
    dailyAverage,
    projectedWeek: dailyAverage * 7,
    lastSevenDays,
    change: previous > 0 ? ((lastSevenDays - previous) / previous) * 100 : null,
    firstDay: dateText(start),
    lastDay: dateText(yesterday),
  };
}
