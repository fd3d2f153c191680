const DAY_FORM = new Intl.DateTimeFormat("id-ID", {
  day: "numeric",
  month: "short",
  year: "numeric",
  timeZone: "UTC",
});

/** A calendar date (text beginning YYYY-MM-DD) as "1 Des 2026". */
export function formatCalendarDay(date: string): string {
  const t = Date.parse(`${date.slice(0, 10)}T00:00:00Z`);
  return Number.isNaN(t) ? date : DAY_FORM.format(t);
}
