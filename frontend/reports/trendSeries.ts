import type { SummaryDay } from "../core/api/summary";

export type TrendMode = "daily" | "monthly";

export interface TrendPoint {
  /** YYYY-MM or YYYY-MM-DD. */
  bucket: string;
  label: string;
  revenue: number;
  profit: number;
  expense: number;
}

export interface TrendSeries {
  mode: TrendMode;
  points: TrendPoint[];
}

const DAY_MS = 86_400_000;
const DAILY_SPAN_DAYS = 62;
const MAX_POINTS = 2000;

const MONTH_LABEL = new Intl.DateTimeFormat("id-ID", {
  month: "short",
  year: "2-digit",
  timeZone: "UTC",
});
const DAY_LABEL = new Intl.DateTimeFormat("id-ID", {
  day: "numeric",
  month: "short",
  timeZone: "UTC",
});

const utcDay = (date: string) => Date.parse(`${date.slice(0, 10)}T00:00:00Z`);

/** The axis steps from the first bucket to the last, each as its UTC midnight. */
function axisSteps(mode: TrendMode, first: number, last: number): number[] {
  const steps: number[] = [];
  if (mode === "daily") {
    for (let t = first; t <= last && steps.length < MAX_POINTS; t += DAY_MS) steps.push(t);
    return steps;
  }
  const start = new Date(first);
  for (let m = 0; steps.length < MAX_POINTS; m++) {
    const t = Date.UTC(start.getUTCFullYear(), start.getUTCMonth() + m, 1);
    if (t > last) break;
    steps.push(t);
  }
  return steps;
}

/**
 * The chart's rows: per day while the dates span at most 62 days, else per month; every step
 * between the first and last bucket is present, empty ones as 0.
 */
export function trendSeries(chartData: readonly SummaryDay[]): TrendSeries | null {
  const rows = chartData
    .filter((row) => typeof row.date === "string" && !Number.isNaN(utcDay(row.date)))
    .sort((a, b) => a.date.localeCompare(b.date));
  const firstRow = rows[0];
  const lastRow = rows[rows.length - 1];
  if (!firstRow || !lastRow) return null;
  const first = utcDay(firstRow.date);
  const last = utcDay(lastRow.date);
  const mode: TrendMode = (last - first) / DAY_MS > DAILY_SPAN_DAYS ? "monthly" : "daily";
  const keyOf = (date: string) => (mode === "monthly" ? date.slice(0, 7) : date.slice(0, 10));

  const sums = new Map<string, { revenue: number; profit: number; expense: number }>();
  for (const row of rows) {
    const key = keyOf(row.date);
    const sum = sums.get(key) ?? { revenue: 0, profit: 0, expense: 0 };
    sum.revenue += Number(row.revenue) || 0;
    sum.profit += Number(row.profit) || 0;
    sum.expense += Number(row.expenses) || 0;
    sums.set(key, sum);
  }
  const points = axisSteps(mode, first, last).map((t) => {
    const bucket = keyOf(new Date(t).toISOString());
    const sum = sums.get(bucket) ?? { revenue: 0, profit: 0, expense: 0 };
    const label = (mode === "monthly" ? MONTH_LABEL : DAY_LABEL).format(t);
    return { bucket, label, ...sum };
  });
  return { mode, points };
}

/** Value axis labels: "1,5 jt", "250 rb", or the value itself. */
export function axisValueLabel(value: number): string {
  const size = Math.abs(value);
  if (size >= 1_000_000) {
    const millions = new Intl.NumberFormat("id-ID", { maximumFractionDigits: 1 });
    return `${millions.format(value / 1_000_000)} jt`;
  }
  if (size >= 1000) {
    const thousands = new Intl.NumberFormat("id-ID", { maximumFractionDigits: 0 });
    return `${thousands.format(value / 1000)} rb`;
  }
  return String(value);
}
