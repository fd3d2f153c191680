import type { Expense } from "../../core/api/expenses";
import type { Product } from "../../core/api/products";
import {
  EXPENSE_REPORT,
  PRODUCT_REPORT,
  TRANSACTION_REPORT,
  type ReportKind,
  type ReportSale,
} from "./reportKinds";

// The nine writers: three record kinds, three formats. Each format's library is loaded only
// when a file of that format is written.

export interface ReportRows {
  produk: Product;
  transaksi: ReportSale;
  pengeluaran: Expense;
}

const KINDS: { [Name in keyof ReportRows]: ReportKind<ReportRows[Name]> } = {
  produk: PRODUCT_REPORT,
  transaksi: TRANSACTION_REPORT,
  pengeluaran: EXPENSE_REPORT,
};

/** Writes and downloads the report; `format` "csv" or "xlsx", anything else writes PDF. */
export async function writeReport<Name extends keyof ReportRows>(
  name: Name,
  format: string,
  rows: readonly ReportRows[Name][],
): Promise<void> {
  const kind = KINDS[name] as ReportKind<ReportRows[Name]>;
  const now = new Date();
  if (format === "csv") {
    (await import("./csvReport")).saveCsvReport(kind, rows, now);
  } else if (format === "xlsx") {
    await (await import("./xlsxReport")).saveXlsxReport(kind, rows, now);
  } else {
    (await import("./pdfReport")).savePdfReport(kind, rows, now);
  }
}
