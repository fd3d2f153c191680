import { fetchProductsPage, type Product, type ProductSummary } from "../api/products";
import { useSearchedServerPage, type SearchedServerPage } from "./useSearchedServerPage";

export interface ProductPageOptions {
  enabled?: boolean;
  limit?: number;
  view?: "catalog" | "selector";
}

export type ProductPage = SearchedServerPage<Product, ProductSummary>;

/** The product catalogue of the active store, searched and read page by page. */
export function useProductPage({
  enabled = true,
  limit = 12,
  view = "catalog",
}: ProductPageOptions = {}): ProductPage {
  return useSearchedServerPage<Product, ProductSummary>(
    limit,
    (search, offset, pageLimit, signal) =>
      fetchProductsPage({ offset, limit: pageLimit, search, view, signal }),
    [view, enabled],
    enabled,
  );
}
