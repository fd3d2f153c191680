export type StockTone = "danger" | "warning" | "success";

export interface StockStatus {
  text: "Habis" | "Stok Menipis" | "Tersedia";
  tone: StockTone;
}

/** Below ten pieces a product counts as running low. */
export const LOW_STOCK_BELOW = 10;

export function stockStatus(stock: number): StockStatus {
  if (stock <= 0) return { text: "Habis", tone: "danger" };
  if (stock < LOW_STOCK_BELOW) return { text: "Stok Menipis", tone: "warning" };
  return { text: "Tersedia", tone: "success" };
}
