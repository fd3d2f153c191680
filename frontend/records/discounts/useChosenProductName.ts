import { useEffect } from "react";
import { fetchProductsPage } from "../../core/api/products";
import type { ChosenProduct } from "./discountForm";

/**
 * Reads the name of the product a stored per-item discount names, once when its form is
 * filled; `rename` applies it only if that product is still the chosen one. A failed read
 * leaves "Produk #{id}".
 */
export function useChosenProductName(
  productId: number | null,
  rename: (product: ChosenProduct) => void,
) {
  useEffect(() => {
    if (productId === null) return;
    const controller = new AbortController();
    fetchProductsPage({
      view: "selector",
      productId,
      offset: 0,
      limit: 1,
      signal: controller.signal,
    }).then(
      (page) => {
        const row = page.data.find((product) => product.id === productId);
        if (!controller.signal.aborted && row) rename({ id: row.id, name: row.name });
      },
      () => undefined,
    );
    return () => controller.abort();
    // Only the product the form was filled with is read; later choices come with their names.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [productId]);
}
