import type { Transaction } from "../core/api/transactions";

// Printing a sale. The print roads (host command, print agent, Web Serial, HTML receipt) are
// not wired yet, so after the checks that every road shares, printing fails with the text the
// cashier sees when no printer can be found.

export const NO_PRINTER_FOUND =
  "Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.";

export async function printReceipt(
  sale: Transaction | null | undefined,
  storeName: string,
  receiptDesign: unknown,
  isCurrent: () => boolean = () => true,
): Promise<void> {
  if (!sale || !Number.isFinite(sale.id)) throw new Error("Data transaksi tidak valid.");
  if (!storeName.trim()) throw new Error("Pilih toko sebelum mencetak struk.");
  void receiptDesign;
  if (!isCurrent()) return;
  throw new Error(NO_PRINTER_FOUND);
}
