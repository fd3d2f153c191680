import type { ResizableColumn } from "../shared/columnWidths";

export const EXPENSE_COLUMNS: readonly ResizableColumn[] = [
  { id: "jumlah", header: "Jumlah", min: 120, max: 300, width: 150 },
  { id: "deskripsi", header: "Deskripsi", min: 150, max: 400, width: 250 },
  { id: "kategori", header: "Kategori", min: 120, max: 250, width: 150 },
  { id: "metode-pembayaran", header: "Metode Pembayaran", min: 130, max: 250, width: 160 },
  { id: "tanggal", header: "Tanggal", min: 150, max: 350, width: 200 },
  { id: "aksi", header: "Aksi", min: 100, max: 250, width: 120 },
];

export const EXPENSE_PAGE_SIZES = [20, 40, 60, 80, 100] as const;
