import type { ResizableColumn } from "../shared/columnWidths";

export const TRANSACTION_COLUMNS: readonly ResizableColumn[] = [
  { id: "id-transaksi", header: "ID Transaksi", min: 120, max: 300, width: 150 },
  { id: "total-barang", header: "Total Barang", min: 100, max: 250, width: 130 },
  { id: "jumlah", header: "Total Harga", min: 120, max: 300, width: 150 },
  { id: "profit", header: "Profit", min: 120, max: 300, width: 150 },
  { id: "diskon", header: "Diskon", min: 120, max: 250, width: 150 },
  { id: "metode-pembayaran", header: "Metode Pembayaran", min: 130, max: 250, width: 160 },
  { id: "tanggal", header: "Tanggal", min: 150, max: 350, width: 200 },
  { id: "aksi", header: "Aksi", min: 72, max: 180, width: 76 },
];

export const TRANSACTION_PAGE_SIZES = [10, 20, 30, 40] as const;
export const DEFAULT_TRANSACTION_PAGE_SIZE = 30;
