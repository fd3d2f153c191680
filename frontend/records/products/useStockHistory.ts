import { useEffect, useState } from "react";
import { fetchStockMovements, type StockMovement } from "./inventoryApi";

/** The stock history of the product shown; a failed read just leaves it empty. */
export function useStockHistory(productId: number | null): StockMovement[] {
  const [loaded, setLoaded] = useState<{ productId: number; rows: StockMovement[] } | null>(null);
  useEffect(() => {
    if (productId === null) return;
    const controller = new AbortController();
    fetchStockMovements(productId, controller.signal).then(
      (rows) => {
        if (!controller.signal.aborted) setLoaded({ productId, rows });
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [productId]);
  // An answer counts only for the product it was read for.
  return loaded && loaded.productId === productId ? loaded.rows : [];
}
