import type { ReactNode } from "react";
import type { ServerPage } from "../../core/paging/useServerPage";
import { ListBody } from "./ListBody";
import { ListFooter } from "./ListFooter";

interface PagedListBodyProps {
  list: Pick<
    ServerPage<unknown, unknown>,
    "loading" | "total" | "error" | "currentPage" | "totalPages" | "setCurrentPage"
  >;
  pageSize: number;
  pageSizes: readonly number[];
  onPageSizeChange: (size: number) => void;
  /** What the rows are, as the footer counts them ("produk", "transaksi"). */
  noun: string;
  loadingLabel: string;
  emptyTitle: string;
  /** The rows, as a table or cards. */
  children: ReactNode;
}

/** A server list's body: spinner, empty notice or the rows, with the paging footer under them. */
export function PagedListBody({
  list,
  noun,
  loadingLabel,
  emptyTitle,
  children,
  ...paging
}: PagedListBodyProps) {
  return (
    <ListBody
      loading={list.loading}
      empty={list.total === 0}
      failed={list.error !== ""}
      loadingLabel={loadingLabel}
      emptyTitle={emptyTitle}
    >
      {children}
      <ListFooter
        {...paging}
        currentPage={list.currentPage}
        totalPages={list.totalPages}
        onPageChange={list.setCurrentPage}
        total={list.total}
        noun={noun}
      />
    </ListBody>
  );
}
