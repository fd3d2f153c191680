import { Search } from "lucide-react";
import type { Product } from "../../core/api/products";
import type { ProductPage } from "../../core/paging/useProductPage";
import { Card } from "../../core/ui/Card";
import { EmptyState } from "../../core/ui/EmptyState";
import { ErrorState } from "../../core/ui/ErrorState";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import { LoadingScreen } from "../../core/ui/Spinner";
import { CatalogPager } from "./CatalogPager";
import { ProductCard } from "./ProductCard";

export const PAGE_SIZES = [6, 12, 18, 24] as const;
const SIZE_OPTIONS = PAGE_SIZES.map((size) => ({ value: String(size), label: String(size) }));

interface ProductPanelProps {
  products: ProductPage;
  pageSize: number;
  setPageSize(size: number): void;
  wide: boolean;
  onPick(product: Product): void;
}

/** "Daftar Produk": search, the card grid and the pager. */
export function ProductPanel({ products, pageSize, setPageSize, wide, onPick }: ProductPanelProps) {
  const { data, loading, error, search } = products;
  let body;
  if (error) {
    body = (
      <ErrorState
        message="Produk belum dapat dimuat. Silakan coba lagi."
        retryLabel="Coba lagi"
        onRetry={products.refresh}
      />
    );
  } else if (loading) {
    body = <LoadingScreen text="Memuat produk" />;
  } else if (data.length === 0) {
    body = (
      <EmptyState title={search.trim() ? "Tidak ada produk yang ditemukan" : "Belum ada produk"} />
    );
  } else {
    body = (
      <div className={wide ? "grid grid-cols-3 gap-3" : "grid grid-cols-2 gap-3"}>
        {data.map((product) => (
          <ProductCard key={product.id} product={product} onPick={onPick} />
        ))}
      </div>
    );
  }

  return (
    <Card className="flex min-w-0 flex-col gap-4 p-4">
      <div>
        <h2 className="text-lg font-bold">Daftar Produk</h2>
        <p className="text-sm text-muted-foreground">Klik untuk menambahkan produk ke keranjang</p>
      </div>
      <div className="relative flex items-center">
        <Search
          className="pointer-events-none absolute left-3 size-4 opacity-60"
          aria-hidden="true"
        />
        <Input
          type="search"
          aria-label="Cari produk"
          placeholder="Cari produk..."
          maxLength={200}
          value={search}
          onChange={(event) => products.setSearch(event.target.value)}
          className="pl-9"
        />
      </div>
      <div className="flex items-center gap-2 text-sm">
        <span>Data per halaman:</span>
        <Select
          aria-label="Data per halaman"
          value={String(pageSize)}
          onValueChange={(value) => setPageSize(Number(value))}
          options={SIZE_OPTIONS}
          className="w-20"
        />
      </div>
      {body}
      <CatalogPager
        currentPage={products.currentPage}
        totalPages={products.totalPages}
        total={products.total}
        pageSize={pageSize}
        loading={loading}
        setCurrentPage={products.setCurrentPage}
      />
    </Card>
  );
}
