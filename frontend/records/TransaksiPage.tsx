import { X } from "lucide-react";
import { useState } from "react";
import { collectAll } from "../core/api/collect";
import {
  fetchTransactions,
  fetchTransactionsPage,
  type Transaction,
  type TransactionSummary,
} from "../core/api/transactions";
import { useOrganization, useRole } from "../core/organization/OrganizationProvider";
import { useSearchedServerPage } from "../core/paging/useSearchedServerPage";
import { PageHeading } from "../core/shell/PageHeading";
import { useWideLayout } from "../core/shell/useMediaQuery";
import { useReportExport } from "./export/useReportExport";
import { ListError } from "./shared/ListError";
import { ListToolRow } from "./shared/ListToolRow";
import { PagedListBody } from "./shared/PagedListBody";
import { PeriodFilter } from "../core/period/PeriodFilter";
import { usePeriodFilter } from "../core/period/usePeriodFilter";
import { CorrectionDialog } from "./transactions/correction/CorrectionDialog";
import { SaleCards } from "./transactions/SaleCards";
import { SaleDetailDialog } from "./transactions/SaleDetailDialog";
import { SaleFigures } from "./transactions/SaleFigures";
import { SaleTable } from "./transactions/SaleTable";
import {
  DEFAULT_TRANSACTION_PAGE_SIZE,
  TRANSACTION_PAGE_SIZES,
} from "./transactions/transactionColumns";
import { useListPrinting } from "./transactions/useListPrinting";

/** Which dialog is open, for which store; another store closes both. */
interface OpenSale {
  storeKey: string;
  detailId: number | null;
  editId: number | null;
}

/** "/transaksi": the store's sales by period and number, for administrators. */
export function TransaksiPage() {
  const wide = useWideLayout();
  const isAdmin = useRole() === "admin";
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const storeKey = `${currentOrganization?.id ?? ""}:${organizationChangeKey}`;
  const period = usePeriodFilter();
  const [pageSize, setPageSize] = useState(DEFAULT_TRANSACTION_PAGE_SIZE);
  const { startDate, endDate } = period.query;
  const list = useSearchedServerPage<Transaction, TransactionSummary>(
    pageSize,
    (search, offset, limit, signal) =>
      fetchTransactionsPage({ search, offset, limit, startDate, endDate, signal }),
    period.query,
  );
  const printing = useListPrinting();
  const [open, setOpen] = useState<OpenSale>({ storeKey, detailId: null, editId: null });
  const shown = open.storeKey === storeKey ? open : { storeKey, detailId: null, editId: null };
  const openDetail = (sale: Transaction) => setOpen({ storeKey, detailId: sale.id, editId: null });
  const openEdit = (sale: Transaction) => setOpen({ storeKey, detailId: null, editId: sale.id });
  const closeAll = () => setOpen({ storeKey, detailId: null, editId: null });

  const search = list.search.trim();
  const exporter = useReportExport(
    "transaksi",
    [organizationChangeKey, search, startDate, endDate],
    (signal, progress) =>
      collectAll(
        (offset, limit) => fetchTransactions({ offset, limit, startDate, endDate, search, signal }),
        progress,
      ),
  );
  const errorLine = list.error || exporter.exportError;
  const handlers = {
    onDetail: openDetail,
    onEdit: openEdit,
    onPrint: (sale: Transaction) => void printing.print(sale),
    onVoid: openDetail,
  };

  const description =
    period.tab === "kustom"
      ? "Kelola semua transaksi penjualan Anda"
      : `Kelola semua transaksi penjualan Anda ${period.headingSuffix}`;

  return (
    <div className="flex flex-col gap-4">
      {printing.printError ? (
        <div
          role="alert"
          className="flex items-center justify-between gap-2 rounded-md bg-danger/10 px-3 py-2 text-sm text-danger"
        >
          <span>{printing.printError}</span>
          <button
            type="button"
            aria-label="Tutup pesan kesalahan"
            className="flex items-center gap-1 font-semibold"
            onClick={printing.dismiss}
          >
            <X className="size-4" aria-hidden="true" />
            Tutup
          </button>
        </div>
      ) : null}
      <PageHeading title="Transaksi" description={description} />
      <PeriodFilter filter={period} />
      <SaleFigures summary={list.summary} />

      <ListToolRow
        searchLabel="Cari transaksi"
        searchPlaceholder="Cari transaksi..."
        list={list}
        exporter={exporter}
      />

      <ListError message={errorLine} onRetry={list.refresh} />

      <PagedListBody
        list={list}
        pageSize={pageSize}
        pageSizes={TRANSACTION_PAGE_SIZES}
        onPageSizeChange={setPageSize}
        noun="transaksi"
        loadingLabel="Memuat transaksi"
        emptyTitle={search ? "Tidak ada transaksi yang ditemukan" : "Belum ada transaksi"}
      >
        {wide ? (
          <SaleTable
            sales={list.data}
            isAdmin={isAdmin}
            printingId={printing.printingId}
            {...handlers}
          />
        ) : (
          <SaleCards
            sales={list.data}
            isAdmin={isAdmin}
            printingId={printing.printingId}
            {...handlers}
          />
        )}
      </PagedListBody>

      <SaleDetailDialog
        saleId={shown.detailId}
        isAdmin={isAdmin}
        onClose={closeAll}
        onChanged={list.refresh}
      />
      <CorrectionDialog
        saleId={shown.editId}
        onClose={closeAll}
        onSaved={() => {
          closeAll();
          list.refresh();
        }}
      />
    </div>
  );
}
