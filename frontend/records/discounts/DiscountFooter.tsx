import { PageButtons } from "../../core/paging/PageButtons";
import { shownRows } from "../../core/paging/pageWindow";

export const DISCOUNT_PAGE_SIZE = 20;

/** "{first}–{last} data dari {total} diskon", or "" without discounts. */
export function discountRangeText(page: number, total: number): string {
  if (total <= 0) return "";
  const { first, last } = shownRows(page, DISCOUNT_PAGE_SIZE, total);
  return `${first}–${last} data dari ${total} diskon`;
}

interface DiscountFooterProps {
  currentPage: number;
  totalPages: number;
  total: number;
  loading: boolean;
  onPageChange: (page: number) => void;
}

/** Below the cards: the rows shown and, with more than one page, the page buttons. */
export function DiscountFooter({
  currentPage,
  totalPages,
  total,
  loading,
  onPageChange,
}: DiscountFooterProps) {
  if (total <= 0) return null;
  return (
    <div className="flex flex-col gap-3 border-t pt-3 text-sm sm:flex-row sm:items-center sm:justify-between">
      <p className="text-muted-foreground tabular-nums">{discountRangeText(currentPage, total)}</p>
      {totalPages > 1 ? (
        <PageButtons
          currentPage={currentPage}
          totalPages={totalPages}
          onPageChange={onPageChange}
          disabled={loading}
          otherPageVariant="outline"
        />
      ) : null}
    </div>
  );
}
