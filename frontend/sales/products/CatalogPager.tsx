import { PageButtons } from "../../core/paging/PageButtons";
import { shownRows } from "../../core/paging/pageWindow";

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
  const { first, last } = shownRows(currentPage, pageSize, total);
  return (
    <div className="flex flex-col items-center gap-2">
      <PageButtons
        className="flex-wrap justify-center"
        currentPage={currentPage}
        totalPages={totalPages}
        onPageChange={setCurrentPage}
        disabled={loading}
        otherPageVariant="outline"
        arrowTitles
      />
      <p className="text-xs text-muted-foreground">{`${first} - ${last} dari ${total} produk`}</p>
    </div>
  );
}
