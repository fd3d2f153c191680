import type { CustomRange } from "../core/period/periodBounds";
import { formatCalendarDay } from "./calendarDay";

export type SummaryPeriodId =
  "semua" | "harian" | "mingguan" | "bulanan" | "tahunan" | "3tahun" | "5tahun" | "custom";

export interface SummaryPeriod {
  value: SummaryPeriodId;
  label: string;
  caption: string;
}

export const SUMMARY_PERIODS: readonly SummaryPeriod[] = [
  { value: "semua", label: "Semua", caption: "Semua Data" },
  { value: "harian", label: "Harian", caption: "7 Hari Terakhir" },
  { value: "mingguan", label: "Mingguan", caption: "4 Minggu Terakhir" },
  { value: "bulanan", label: "Bulanan", caption: "12 Bulan Terakhir" },
  { value: "tahunan", label: "Tahunan", caption: "5 Tahun Terakhir" },
  { value: "3tahun", label: "3 Tahun", caption: "3 Tahun Terakhir (Per Kuartal)" },
  { value: "5tahun", label: "5 Tahun", caption: "5 Tahun Terakhir (Per Semester)" },
  { value: "custom", label: "Kustom", caption: "Periode Kustom" },
];

/** Calendar days as the service reads them: YYYY-MM-DD in the device's time zone. */
export interface CalendarRange {
  start: string;
  end: string;
}

const pad = (n: number) => String(n).padStart(2, "0");

/** The device's calendar date of a moment, as YYYY-MM-DD. */
export function localCalendarDate(day: Date): string {
  return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

function daysBefore(today: Date, count: number): Date {
  return new Date(today.getFullYear(), today.getMonth(), today.getDate() - count);
}

function firstDayOf(today: Date, period: SummaryPeriodId): Date | null {
  const year = today.getFullYear();
  switch (period) {
    case "harian":
      return daysBefore(today, 6);
    case "mingguan":
      return daysBefore(today, 27);
    case "bulanan":
      return new Date(year, today.getMonth() - 11, 1);
    case "tahunan":
    case "5tahun":
      return new Date(year - 4, 0, 1);
    case "3tahun":
      return new Date(year - 2, 0, 1);
    default:
      return null;
  }
}

/**
 * The days a period covers: null for all time, "incomplete" for a custom period without both
 * days (nothing is read then).
 */
export function summaryRange(
  period: SummaryPeriodId,
  today: Date,
  chosen: CustomRange,
): CalendarRange | null | "incomplete" {
  if (period === "semua") return null;
  if (period === "custom") {
    if (!chosen.from || !chosen.to) return "incomplete";
    return { start: localCalendarDate(chosen.from), end: localCalendarDate(chosen.to) };
  }
  const first = firstDayOf(today, period) ?? today;
  return { start: localCalendarDate(first), end: localCalendarDate(today) };
}

/** The caption under "Penjualan toko"; a shown custom period names its days. */
export function periodCaption(period: SummaryPeriodId, shownRange: CalendarRange | null): string {
  if (period === "custom" && shownRange) {
    return `${formatCalendarDay(shownRange.start)} - ${formatCalendarDay(shownRange.end)}`;
  }
  return SUMMARY_PERIODS.find((p) => p.value === period)?.caption ?? "";
}
