// The period of a list, page or summary query. Screens send full ISO times for the first and
// last moment of the chosen days; the summary screen sends calendar dates, which count as the
// whole day in the device's own calendar (the one the screen built them from).

export const INVALID_DATE_RANGE = "Rentang tanggal tidak valid.";

export interface DateRange {
  start: number | null;
  end: number | null;
}

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

function bound(value: string | null, side: "start" | "end"): number | null {
  if (value === null || value === "") return null;
  const calendar = CALENDAR_DATE.exec(value);
  const time = calendar
    ? new Date(
        Number(calendar[1]),
        Number(calendar[2]) - 1,
        Number(calendar[3]) + (side === "end" ? 1 : 0),
      ).getTime() - (side === "end" ? 1 : 0)
    : Date.parse(value);
  if (Number.isNaN(time)) throw new Error(INVALID_DATE_RANGE);
  return time;
}

/** The range of `start_date` and `end_date`; fails when one does not parse or start > end. */
export function readDateRange(params: URLSearchParams): DateRange {
  const start = bound(params.get("start_date"), "start");
  const end = bound(params.get("end_date"), "end");
  if (start !== null && end !== null && start > end) throw new Error(INVALID_DATE_RANGE);
  return { start, end };
}

export function isInRange(range: DateRange, value: unknown): boolean {
  if (range.start === null && range.end === null) return true;
  const time = typeof value === "string" ? Date.parse(value) : Number.NaN;
  if (Number.isNaN(time)) return false;
  return (range.start === null || time >= range.start) && (range.end === null || time <= range.end);
}
