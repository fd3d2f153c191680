import type { ResizableColumn } from "../shared/columnWidths";

export const PRODUCT_COLUMNS: readonly ResizableColumn[] = [
  { id: "nama-produk", header: "Nama Produk", min: 150, max: 400, width: 180 },
  { id: "deskripsi", header: "Deskripsi", min: 150, max: 500, width: 250 },
  { id: "stok", header: "Stok", min: 80, max: 200, width: 100 },
  { id: "harga", header: "Harga", min: 100, max: 250, width: 120 },
  { id: "hpp", header: "HPP", min: 100, max: 250, width: 120 },
  { id: "jumlah-bundle", header: "Jumlah Bundle", min: 100, max: 250, width: 120 },
  { id: "harga-bundle", header: "Harga Bundle", min: 100, max: 250, width: 120 },
  { id: "status", header: "Status", min: 100, max: 250, width: 120 },
  { id: "aksi", header: "Aksi", min: 100, max: 250, width: 120 },
];

export const PRODUCT_PAGE_SIZES = [20, 40, 60, 80, 100] as const;
