const DATE = new Intl.DateTimeFormat("id-ID", {
  day: "numeric",
  month: "long",
  year: "numeric",
  timeZone: "Asia/Jakarta",
});
const TIME = new Intl.DateTimeFormat("id-ID", {
  hour: "2-digit",
  minute: "2-digit",
  hour12: false,
  timeZone: "Asia/Jakarta",
});

function dateOf(value: unknown): Date | null {
  if (typeof value !== "string") return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** "Data penjualan <start>–<end> · Diperbarui HH.MM WIB", or null when a date is missing. */
export function contextLine(context: unknown): string | null {
  if (typeof context !== "object" || context === null) return null;
  const c = context as Record<string, unknown>;
  const generated = dateOf(c.generated_at);
  const start = dateOf(c.period_start);
  const end = dateOf(c.period_end);
  if (!generated || !start || !end) return null;
  return `Data penjualan ${DATE.format(start)}–${DATE.format(end)} · Diperbarui ${TIME.format(generated)} WIB`;
}
