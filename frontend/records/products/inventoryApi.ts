import { errorMember, fixedText, requestJson, requestVoid } from "../../core/http/request";

export interface StockMovement {
  id: number;
  created_at: string;
  stock_before: number;
  stock_after: number;
  reason: string;
}

export interface StockAdjustment {
  product_id: number;
  new_stock: number;
  reason: string;
}

/** Sets a product's stock to a counted figure; the reason goes into its stock history. */
export function adjustStock(adjustment: StockAdjustment): Promise<void> {
  return requestVoid({
    method: "POST",
    path: "/inventory/adjustments",
    body: adjustment,
    failure: errorMember("Gagal menyesuaikan stok"),
  });
}

export function fetchStockMovements(
  productId: number,
  signal?: AbortSignal,
): Promise<StockMovement[]> {
  return requestJson({
    path: "/inventory/movements",
    query: { product_id: productId },
    signal,
    failure: fixedText("Gagal memuat riwayat stok"),
  });
}
