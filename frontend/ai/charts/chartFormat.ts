import { formatRupiah } from "../../core/format/money";
import type { ChartUnit } from "./validateCharts";

const GROUPING = new Intl.NumberFormat("id-ID", { maximumFractionDigits: 0 });
const COMPACT = new Intl.NumberFormat("id-ID", { notation: "compact", maximumFractionDigits: 1 });
const DAY_MONTH = new Intl.DateTimeFormat("id-ID", {
  day: "numeric",
  month: "short",
  timeZone: "UTC",
});
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

export function formatChartValue(value: number, unit: ChartUnit): string {
  return unit === "idr" ? formatRupiah(Math.round(value)) : GROUPING.format(value);
}

export function formatChartTick(value: number): string {
  return COMPACT.format(value);
}

/** A YYYY-MM-DD label as its day and short month (read as a UTC date); others unchanged. */
export function formatChartLabel(label: string): string {
  if (!ISO_DATE.test(label)) return label;
  const date = new Date(`${label}T00:00:00Z`);
  return Number.isNaN(date.getTime()) ? label : DAY_MONTH.format(date);
}

export function shortenBarLabel(label: string): string {
  return label.length > 17 ? `${label.slice(0, 16)}…` : label;
}

export const SERIES_COLORS = [
  "var(--chart-revenue, #5fc7bd)",
  "var(--chart-profit, #9acb4b)",
  "var(--chart-expense, #ff5a1f)",
];
