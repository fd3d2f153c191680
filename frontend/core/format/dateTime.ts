// Times travel as ISO 8601 UTC texts and are shown in the device's zone with a 24-hour clock.

const STYLES = {
  /** Lists and exports: "05 Des 2026, 14.05". */
  list: {
    day: "2-digit",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  },
  /** The locale's numeric form with seconds: "15/12/2026, 14.05.09". */
  full: {
    day: "numeric",
    month: "numeric",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
  },
  /** Date only: "15 Des 2026". */
  date: { day: "2-digit", month: "short", year: "numeric" },
} satisfies Record<string, Intl.DateTimeFormatOptions>;

export type DateTimeStyle = keyof typeof STYLES;

const formatters = new Map<DateTimeStyle, Intl.DateTimeFormat>();

function formatterFor(style: DateTimeStyle): Intl.DateTimeFormat {
  let formatter = formatters.get(style);
  if (!formatter) {
    formatter = new Intl.DateTimeFormat("id-ID", STYLES[style]);
    formatters.set(style, formatter);
  }
  return formatter;
}

/** Formats a time for id-ID; a missing or unreadable time gives "-". */
export function formatDateTime(
  value: string | number | Date | null | undefined,
  style: DateTimeStyle = "list",
): string {
  if (value === null || value === undefined || value === "") return "-";
  const date = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(date.getTime())) return "-";
  return formatterFor(style).format(date);
}
