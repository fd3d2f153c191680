import { PageButtons } from "../../core/paging/PageButtons";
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
        <PageButtons
          currentPage={currentPage}
          totalPages={totalPages}
          onPageChange={onPageChange}
          otherPageVariant="ghost"
        />
      ) : null}
      {totalPages >= 1 ? (
        <p className="text-muted-foreground tabular-nums">
          {listRangeText(currentPage, pageSize, total, noun)}
        </p>
      ) : null}
    </div>
  );
}
