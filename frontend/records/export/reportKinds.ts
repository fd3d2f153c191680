import type { Expense } from "../../core/api/expenses";
import type { Product } from "../../core/api/products";
import type { Transaction } from "../../core/api/transactions";
import { itemCount, moneyText, reportDateText, saleStatus } from "./reportText";

// The layout of every report file: its name, sheet, title and columns per format.

export type CellValue = string | number | null;

export interface ReportColumn<Row> {
  header: string;
  value: (row: Row) => CellValue;
}

export interface PdfColumn<Row> {
  header: string;
  /** Millimetres. */
  width: number;
  value: (row: Row) => string;
}

export interface ReportKind<Row> {
  fileStem: string;
  sheet: string;
  title: string;
  csv: readonly ReportColumn<Row>[];
  xlsx: readonly ReportColumn<Row>[];
  pdf: readonly PdfColumn<Row>[];
}

const text = (value: CellValue | undefined): string =>
  value === null || value === undefined ? "" : String(value);

const productText = {
  name: (p: Product) => p.name,
  description: (p: Product) => p.description || "-",
  stock: (p: Product) => p.stock,
  price: (p: Product) => moneyText(p.price),
  cogs: (p: Product) => moneyText(p.cogs ?? 0),
  bundleQuantity: (p: Product) => p.bundle_quantity ?? 0,
  bundlePrice: (p: Product) => moneyText(p.bundle_price ?? 0),
};

export const PRODUCT_REPORT: ReportKind<Product> = {
  fileStem: "produk",
  sheet: "Produk",
  title: "Laporan Produk",
  csv: [
    { header: "Nama Produk", value: productText.name },
    { header: "Deskripsi", value: productText.description },
    { header: "Stok", value: productText.stock },
    { header: "Harga", value: productText.price },
    { header: "COGS", value: productText.cogs },
    { header: "Jumlah Bundle", value: productText.bundleQuantity },
    { header: "Harga Bundle", value: productText.bundlePrice },
  ],
  xlsx: [
    { header: "Nama Produk", value: productText.name },
    { header: "Deskripsi", value: productText.description },
    { header: "Stok", value: (p) => Number(p.stock) },
    { header: "Harga", value: (p) => Number(p.price) },
    { header: "COGS", value: (p) => Number(p.cogs ?? 0) },
    { header: "Jumlah Bundle", value: (p) => p.bundle_quantity },
    { header: "Harga Bundle", value: (p) => p.bundle_price },
  ],
  pdf: [
    { header: "Nama", width: 40, value: productText.name },
    { header: "Deskripsi", width: 40, value: productText.description },
    { header: "Stok", width: 15, value: (p) => text(productText.stock(p)) },
    { header: "Harga", width: 30, value: productText.price },
    { header: "COGS", width: 30, value: productText.cogs },
    { header: "Bundle Qty", width: 20, value: (p) => text(productText.bundleQuantity(p)) },
    { header: "Bundle Price", width: 30, value: productText.bundlePrice },
  ],
};

/** A sale as the plain list answers it, with its items. */
export type ReportSale = Pick<
  Transaction,
  "id" | "total_amount" | "created_at" | "voided_at" | "void_reason" | "items"
>;

export const TRANSACTION_REPORT: ReportKind<ReportSale> = {
  fileStem: "transaksi",
  sheet: "Transaksi",
  title: "Laporan Transaksi",
  csv: [
    { header: "ID Transaksi", value: (t) => t.id },
    { header: "Total Barang", value: itemCount },
    { header: "Jumlah", value: (t) => moneyText(t.total_amount) },
    { header: "Tanggal", value: (t) => reportDateText(t.created_at) },
    { header: "Status", value: saleStatus },
    { header: "Alasan Pembatalan", value: (t) => t.void_reason ?? "" },
  ],
  xlsx: [
    { header: "ID Transaksi", value: (t) => Number(t.id) },
    { header: "Total Barang", value: itemCount },
    { header: "Jumlah", value: (t) => Number(t.total_amount) },
    { header: "Tanggal", value: (t) => reportDateText(t.created_at) },
    { header: "Status", value: saleStatus },
    { header: "Alasan Pembatalan", value: (t) => t.void_reason ?? "" },
  ],
  pdf: [
    { header: "ID", width: 20, value: (t) => String(t.id) },
    { header: "Barang", width: 20, value: (t) => String(itemCount(t)) },
    { header: "Jumlah", width: 35, value: (t) => moneyText(t.total_amount) },
    { header: "Tanggal", width: 65, value: (t) => reportDateText(t.created_at) },
    { header: "Status", width: 40, value: saleStatus },
  ],
};

const expenseText = {
  amount: (e: Expense) => moneyText(e.amount),
  description: (e: Expense) => e.description,
  category: (e: Expense) => e.category,
  method: (e: Expense) => e.payment_method,
  date: (e: Expense) => reportDateText(e.date),
};

export const EXPENSE_REPORT: ReportKind<Expense> = {
  fileStem: "pengeluaran",
  sheet: "Pengeluaran",
  title: "Laporan Pengeluaran",
  csv: [
    { header: "Jumlah", value: expenseText.amount },
    { header: "Deskripsi", value: expenseText.description },
    { header: "Kategori", value: expenseText.category },
    { header: "Metode Pembayaran", value: expenseText.method },
    { header: "Tanggal", value: expenseText.date },
  ],
  xlsx: [
    { header: "Jumlah", value: (e) => Number(e.amount) },
    { header: "Deskripsi", value: expenseText.description },
    { header: "Kategori", value: expenseText.category },
    { header: "Metode Pembayaran", value: expenseText.method },
    { header: "Tanggal", value: expenseText.date },
  ],
  pdf: [
    { header: "Jumlah", width: 35, value: expenseText.amount },
    { header: "Deskripsi", width: 50, value: (e) => text(e.description) },
    { header: "Kategori", width: 30, value: (e) => text(e.category) },
    { header: "Metode", width: 30, value: (e) => text(e.payment_method) },
    { header: "Tanggal", width: 45, value: expenseText.date },
  ],
};
