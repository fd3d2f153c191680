import { fetchProductsPage, type Product, type ProductSummary } from "../api/products";
import { useOrganization } from "../organization/OrganizationProvider";
import { useDebouncedValue } from "./useDebouncedValue";
import { useServerPage, type ServerPage } from "./useServerPage";
import { useState } from "react";

export interface ProductPageOptions {
  enabled?: boolean;
  limit?: number;
  view?: "catalog" | "selector";
}

export interface ProductPage extends ServerPage<Product, ProductSummary> {
  search: string;
  setSearch: (search: string) => void;
}

/** The product catalogue of the active store, searched and read page by page. */
export function useProductPage({
  enabled = true,
  limit = 12,
  view = "catalog",
}: ProductPageOptions = {}): ProductPage {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState("");
  const debouncedSearch = useDebouncedValue(search);
  const caughtUp = debouncedSearch === search.trim();

  const page = useServerPage<Product, ProductSummary>({
    scope: [organizationChangeKey, debouncedSearch, view, enabled],
    limit,
    readPage: (offset, pageLimit, signal) =>
      fetchProductsPage({ offset, limit: pageLimit, search: debouncedSearch, view, signal }),
    enabled: enabled && caughtUp,
  });

  return { ...page, loading: page.loading || !caughtUp, search, setSearch };
}
