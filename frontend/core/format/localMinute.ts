// The local "YYYY-MM-DDTHH:mm" that a datetime-local field holds, to and from a moment.

export function toLocalMinute(moment: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${moment.getFullYear()}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}T${pad(
    moment.getHours(),
  )}:${pad(moment.getMinutes())}`;
}

/** A local date and minute as the ISO 8601 UTC timestamp of that moment. */
export function localMinuteToIso(local: string): string {
  const moment = new Date(local);
  if (Number.isNaN(moment.getTime())) throw new Error("Waktu transaksi tidak valid.");
  return moment.toISOString();
}
