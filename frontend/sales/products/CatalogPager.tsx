import { ChevronLeft, ChevronRight } from "lucide-react";
import { pageWindow } from "../../core/paging/pageWindow";
import { Button } from "../../core/ui/Button";

interface CatalogPagerProps {
  currentPage: number;
  totalPages: number;
  total: number;
  pageSize: number;
  loading: boolean;
  setCurrentPage(page: number | ((current: number) => number)): void;
}

/** Previous and next, up to five page numbers, and "1 - 12 dari 40 produk". */
export function CatalogPager({
  currentPage,
  totalPages,
  total,
  pageSize,
  loading,
  setCurrentPage,
}: CatalogPagerProps) {
  if (totalPages <= 1) return null;
  const first = (currentPage - 1) * pageSize + 1;
  const last = Math.min(currentPage * pageSize, total);
  return (
    <div className="flex flex-col items-center gap-2">
      <div className="flex flex-wrap items-center justify-center gap-1">
        <Button
          variant="outline"
          size="icon-sm"
          aria-label="Halaman sebelumnya"
          title="Halaman sebelumnya"
          disabled={loading || currentPage <= 1}
          onClick={() => setCurrentPage((page) => page - 1)}
        >
          <ChevronLeft aria-hidden="true" />
        </Button>
        {pageWindow(currentPage, totalPages).map((page) => (
          <Button
            key={page}
            variant={page === currentPage ? "primary" : "outline"}
            size="icon-sm"
            aria-current={page === currentPage ? "page" : undefined}
            disabled={loading}
            onClick={() => setCurrentPage(page)}
          >
            {page}
          </Button>
        ))}
        <Button
          variant="outline"
          size="icon-sm"
          aria-label="Halaman berikutnya"
          title="Halaman berikutnya"
          disabled={loading || currentPage >= totalPages}
          onClick={() => setCurrentPage((page) => page + 1)}
        >
          <ChevronRight aria-hidden="true" />
        </Button>
      </div>
      <p className="text-xs text-muted-foreground">{`${first} - ${last} dari ${total} produk`}</p>
    </div>
  );
}
