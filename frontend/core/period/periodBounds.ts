import { formatDateTime } from "../format/dateTime";

export type PeriodTab =
  "semua" | "hari-ini" | "kemarin" | "mingguan" | "bulanan" | "tahunan" | "3tahun" | "kustom";

export const PERIOD_TABS: readonly { value: PeriodTab; label: string }[] = [
  { value: "semua", label: "Semua" },
  { value: "hari-ini", label: "Hari ini" },
  { value: "kemarin", label: "Kemarin" },
  { value: "mingguan", label: "Minggu ini" },
  { value: "bulanan", label: "Bulan ini" },
  { value: "tahunan", label: "Tahun ini" },
  { value: "3tahun", label: "3 Tahun ini" },
  { value: "kustom", label: "Kustom" },
];

/** The days chosen in the custom range picker; either may still be missing. */
export interface CustomRange {
  from?: Date;
  to?: Date;
}

/** Local-time bounds of a period; both are absent for the whole history. */
export interface PeriodBounds {
  start?: Date;
  end?: Date;
}

function startOfDay(day: Date): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 0, 0, 0, 0);
}

function endOfDay(day: Date): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 23, 59, 59, 999);
}

function daysBefore(day: Date, count: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate() - count);
}

/** Days since this week's Monday: a Sunday belongs to the week that began six days before. */
function daysSinceMonday(day: Date): number {
  return (day.getDay() + 6) % 7;
}

/** Where a period starts and ends, in the device's time zone, as seen at `now`. */
export function periodBounds(tab: PeriodTab, now: Date, custom: CustomRange = {}): PeriodBounds {
  const today = endOfDay(now);
  switch (tab) {
    case "semua":
      return {};
    case "hari-ini":
      return { start: startOfDay(now), end: today };
    case "kemarin": {
      const yesterday = daysBefore(now, 1);
      return { start: startOfDay(yesterday), end: endOfDay(yesterday) };
    }
    case "mingguan":
      return { start: startOfDay(daysBefore(now, daysSinceMonday(now))), end: today };
    case "bulanan":
      return { start: new Date(now.getFullYear(), now.getMonth(), 1), end: today };
    case "tahunan":
      return { start: new Date(now.getFullYear(), 0, 1), end: today };
    case "3tahun":
      return { start: new Date(now.getFullYear() - 3, 0, 1), end: today };
    case "kustom":
      return custom.from && custom.to
        ? { start: startOfDay(custom.from), end: endOfDay(custom.to) }
        : {};
  }
}

/** The bounds as the page endpoints take them (`start_date`, `end_date`). */
export function periodQuery(bounds: PeriodBounds): { startDate?: string; endDate?: string } {
  return { startDate: bounds.start?.toISOString(), endDate: bounds.end?.toISOString() };
}

/** "{start} - {end}" in the list date form; empty while the period has no bounds. */
export function periodRangeText(bounds: PeriodBounds): string {
  if (!bounds.start || !bounds.end) return "";
  return `${formatDateTime(bounds.start)} - ${formatDateTime(bounds.end)}`;
}

/** What the heading adds after its description; nothing for the custom period. */
export function periodHeadingSuffix(tab: PeriodTab, bounds: PeriodBounds): string {
  if (tab === "kustom") return "";
  if (tab === "semua") return "(Semua data)";
  const range = periodRangeText(bounds);
  return range ? `(${range})` : "(Pilih periode)";
}

/**
 * The custom range after a click in the picker: a click starts a new range unless a first day
 * is waiting for its partner, so that one click never counts as a whole one-day period.
 */
export function nextCustomRange(
  previous: CustomRange,
  picked: CustomRange | undefined,
  clicked: Date,
): CustomRange {
  if (!previous.from || previous.to) return { from: clicked };
  if (!picked?.from) return { from: clicked, to: clicked };
  return { from: picked.from, to: picked.to ?? picked.from };
}
