// Money and dates as a receipt shows them. Both are built by hand rather than through Intl so
// that paper and screen agree on every device, whatever locale data the web view ships.

const NO_BREAK_SPACE = "\u00a0";
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"];

function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ".");
}

/** "Rp" + no-break space + whole Rupiah grouped with dots; halves round away from zero. */
export function formatRupiah(amount: unknown): string {
  const value = typeof amount === "number" && Number.isFinite(amount) ? amount : 0;
  const whole = Math.round(Math.abs(value));
  const sign = value < 0 && whole !== 0 ? "-" : "";
  return `${sign}Rp${NO_BREAK_SPACE}${groupThousands(whole.toFixed(0))}`;
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

/** "19 Okt 2026, 10.30" in the device's time zone; "-" when there is no readable time. */
export function formatReceiptDate(timestamp: unknown): string {
  if (typeof timestamp !== "string" || !timestamp) return "-";
  const date = new Date(timestamp);
  if (Number.isNaN(date.getTime())) return "-";
  const day = twoDigits(date.getDate());
  const month = MONTHS[date.getMonth()];
  const time = `${twoDigits(date.getHours())}.${twoDigits(date.getMinutes())}`;
  return `${day} ${month} ${date.getFullYear()}, ${time}`;
}
