import { ChevronLeft, ChevronRight, Search, X } from "lucide-react";

export interface ProductSearchControlsProps {
  search: string;
  setSearch: (search: string) => void;
  currentPage: number;
  totalPages: number;
  total: number;
  loading: boolean;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
}

const SEARCH_MAX_LENGTH = 200;

/** The search field of the product pickers. */
export function ProductSearchField({
  search,
  setSearch,
}: Pick<ProductSearchControlsProps, "search" | "setSearch">) {
  return (
    <div className="relative flex items-center">
      <Search className="pointer-events-none absolute left-3 h-4 w-4 opacity-60" aria-hidden />
      <input
        type="search"
        aria-label="Cari produk"
        maxLength={SEARCH_MAX_LENGTH}
        placeholder="Cari produk berdasarkan nama atau ID..."
        value={search}
        onChange={(event) => setSearch(event.target.value)}
        className="w-full rounded-md border px-9 py-2"
      />
      {search && (
        <button
          type="button"
          aria-label="Hapus pencarian"
          onClick={() => setSearch("")}
          className="absolute right-2 p-1"
        >
          <X className="h-4 w-4" aria-hidden />
        </button>
      )}
    </div>
  );
}

/** The pickers' small pager, hidden when everything fits on one page. */
export function ProductPager({
  currentPage,
  totalPages,
  total,
  loading,
  setCurrentPage,
}: Omit<ProductSearchControlsProps, "search" | "setSearch">) {
  if (totalPages <= 1) return null;
  return (
    <div className="flex items-center justify-between gap-2 text-sm">
      <span>{`Halaman ${currentPage} dari ${totalPages} · ${total} produk`}</span>
      <div className="flex gap-1">
        <button
          type="button"
          aria-label="Produk sebelumnya"
          title="Produk sebelumnya"
          disabled={loading || currentPage <= 1}
          onClick={() => setCurrentPage((page) => page - 1)}
          className="rounded-md border p-1 disabled:opacity-40"
        >
          <ChevronLeft className="h-4 w-4" aria-hidden />
        </button>
        <button
          type="button"
          aria-label="Produk berikutnya"
          title="Produk berikutnya"
          disabled={loading || currentPage >= totalPages}
          onClick={() => setCurrentPage((page) => page + 1)}
          className="rounded-md border p-1 disabled:opacity-40"
        >
          <ChevronRight className="h-4 w-4" aria-hidden />
        </button>
      </div>
    </div>
  );
}

/**
 * Search field and pager together, for pickers whose products are the choice themselves
 * (cashier grid, draft lines). Dialogs with a product choice put the pager below that choice.
 */
export function ProductSearchControls(props: ProductSearchControlsProps) {
  return (
    <div className="flex flex-col gap-2">
      <ProductSearchField search={props.search} setSearch={props.setSearch} />
      <ProductPager {...props} />
    </div>
  );
}
