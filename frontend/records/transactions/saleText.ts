import { formatDateTime } from "../../core/format/dateTime";

/** A sale recorded on a device and not yet synchronised has a negative number: "Lokal-3". */
export const saleNumberText = (id: number): string => (id < 0 ? `Lokal-${Math.abs(id)}` : `${id}`);

const PAYMENT_LABELS: Record<string, string> = {
  cash: "Cash",
  qris: "Qris",
  transfer_bank: "Transfer Bank",
  kredit: "Kredit",
};

/** The list's and the detail's label; unknown methods as they are, none as "-". */
export function paymentLabel(method: string | null | undefined): string {
  if (!method) return "-";
  return PAYMENT_LABELS[method] ?? method;
}

export const saleDateText = (time: string | null | undefined): string =>
  formatDateTime(time, "list");

/** Green above zero, red below. */
export function profitTone(profit: number | null | undefined): string {
  if (typeof profit !== "number" || profit === 0) return "";
  return profit > 0 ? "text-success" : "text-danger";
}
