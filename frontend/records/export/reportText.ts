import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";

// How values read in every report file, whatever its format.

export const moneyText = (amount: number | null | undefined): string => formatRupiah(amount);

/** A row's time as lists show it; "-" when absent. */
export const reportDateText = (time: string | null | undefined): string =>
  formatDateTime(time, "list");

/** The UTC calendar date that names a report file: "2026-12-15". */
export const fileDate = (now: Date): string => now.toISOString().slice(0, 10);

export interface ItemQuantities {
  items?: readonly { quantity: number }[] | null;
}

export function itemCount(sale: ItemQuantities): number {
  return (sale.items ?? []).reduce((sum, item) => sum + (Number(item.quantity) || 0), 0);
}

export const saleStatus = (sale: { voided_at?: string | null }): string =>
  sale.voided_at ? "Dibatalkan" : "Aktif";
