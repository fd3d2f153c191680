import { ChevronLeft, ChevronRight } from "lucide-react";
import { pageWindow } from "../../core/paging/pageWindow";
import { Button } from "../../core/ui/Button";
import { Select } from "../../core/ui/Select";
import { listRangeText } from "./listRange";

interface ListFooterProps {
  pageSize: number;
  pageSizes: readonly number[];
  onPageSizeChange: (size: number) => void;
  currentPage: number;
  totalPages: number;
  onPageChange: (page: number) => void;
  total: number;
  /** What the rows are, as the range text names them ("produk", "transaksi"). */
  noun: string;
}

/** Below a paged list: page size, page buttons and the range of rows shown. */
export function ListFooter({
  pageSize,
  pageSizes,
  onPageSizeChange,
  currentPage,
  totalPages,
  onPageChange,
  total,
  noun,
}: ListFooterProps) {
  const options = pageSizes.map((size) => ({ value: String(size), label: String(size) }));
  return (
    <div className="flex flex-col gap-3 border-t pt-3 text-sm sm:flex-row sm:items-center sm:justify-between">
      <div className="flex items-center gap-2">
        <span className="text-muted-foreground">Data per halaman:</span>
        <Select
          aria-label="Data per halaman"
          className="h-8 w-20"
          value={String(pageSize)}
          options={options}
          onValueChange={(value) => onPageSizeChange(Number(value))}
        />
      </div>
      {totalPages > 1 ? (
        <nav aria-label="Halaman" className="flex items-center gap-1">
          <Button
            variant="outline"
            size="icon-sm"
            aria-label="Halaman sebelumnya"
            disabled={currentPage <= 1}
            onClick={() => onPageChange(currentPage - 1)}
          >
            <ChevronLeft aria-hidden="true" />
          </Button>
          {pageWindow(currentPage, totalPages).map((page) => (
            <Button
              key={page}
              variant={page === currentPage ? "primary" : "ghost"}
              size="icon-sm"
              aria-current={page === currentPage ? "page" : undefined}
              onClick={() => onPageChange(page)}
            >
              {page}
            </Button>
          ))}
          <Button
            variant="outline"
            size="icon-sm"
            aria-label="Halaman berikutnya"
            disabled={currentPage >= totalPages}
            onClick={() => onPageChange(currentPage + 1)}
          >
            <ChevronRight aria-hidden="true" />
          </Button>
        </nav>
      ) : null}
      {totalPages >= 1 ? (
        <p className="text-muted-foreground tabular-nums">
          {listRangeText(currentPage, pageSize, total, noun)}
        </p>
      ) : null}
    </div>
  );
}
