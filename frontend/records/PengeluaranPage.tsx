import { Calculator, Plus, ReceiptText, Wallet, WalletCards } from "lucide-react";
import { useState } from "react";
import { collectAllPaged } from "../core/api/collect";
import {
  deleteExpense,
  fetchExpensesPage,
  type Expense,
  type ExpenseSummary,
} from "../core/api/expenses";
import { formatRupiah } from "../core/format/money";
import { useOrganization } from "../core/organization/OrganizationProvider";
import { useSearchedServerPage } from "../core/paging/useSearchedServerPage";
import { PageHeading } from "../core/shell/PageHeading";
import { useWideLayout } from "../core/shell/useMediaQuery";
import { Button } from "../core/ui/Button";
import { useReportExport } from "./export/useReportExport";
import { ExpenseCards } from "./expenses/ExpenseCards";
import { EXPENSE_PAGE_SIZES } from "./expenses/expenseColumns";
import { ExpenseDialog } from "./expenses/ExpenseDialog";
import { ExpenseTable } from "./expenses/ExpenseTable";
import { FigureCards } from "./shared/FigureCards";
import { ListError } from "./shared/ListError";
import { PagedListBody } from "./shared/PagedListBody";
import { PeriodFilter } from "../core/period/PeriodFilter";
import { usePeriodFilter } from "../core/period/usePeriodFilter";
import { ListToolRow } from "./shared/ListToolRow";
import { useConfirmedDelete } from "./shared/useConfirmedDelete";
import { useRecordDialog } from "./shared/useRecordDialog";

const DESCRIPTION = "Kelola catatan pengeluaran bisnis";
const DELETE_TEXTS = {
  confirmation: "Apakah Anda yakin ingin menghapus pengeluaran ini?",
  failure: "Gagal menghapus pengeluaran",
};

/** "/pengeluaran": the store's costs by period, for every member. */
export function PengeluaranPage() {
  const wide = useWideLayout();
  const { organizationChangeKey } = useOrganization();
  const period = usePeriodFilter();
  const { startDate, endDate } = period.query;
  const [pageSize, setPageSize] = useState<number>(EXPENSE_PAGE_SIZES[0]);
  const list = useSearchedServerPage<Expense, ExpenseSummary>(
    pageSize,
    (search, offset, limit, signal) =>
      fetchExpensesPage({ search, offset, limit, startDate, endDate, signal }),
    period.query,
  );
  const { refresh, summary } = list;
  const dialog = useRecordDialog<Expense>();
  const { deletingId, remove } = useConfirmedDelete(deleteExpense, DELETE_TEXTS, refresh);

  const search = list.search.trim();
  const exporter = useReportExport(
    "pengeluaran",
    [organizationChangeKey, search, startDate, endDate],
    (signal, progress) =>
      collectAllPaged(
        (offset, limit) => fetchExpensesPage({ search, offset, limit, startDate, endDate, signal }),
        progress,
      ),
  );

  const saved = () => {
    dialog.close();
    refresh();
  };
  const handlers = {
    expenses: list.data,
    deletingId,
    onEdit: (expense: Expense) => dialog.openExisting(expense),
    onDelete: (expense: Expense) => void remove(expense.id),
  };

  return (
    <div className="flex flex-col gap-4">
      <PageHeading
        title="Pengeluaran"
        description={period.headingSuffix ? `${DESCRIPTION} ${period.headingSuffix}` : DESCRIPTION}
      />
      <PeriodFilter filter={period} />
      <FigureCards
        figures={[
          {
            label: "Total Pengeluaran",
            value: summary?.total ?? 0,
            icon: WalletCards,
            tone: "text-primary",
          },
          {
            label: "Total Jumlah",
            value: formatRupiah(summary?.totalAmount ?? 0),
            icon: Wallet,
            tone: "text-danger",
          },
          {
            label: "Total Transaksi",
            value: summary?.total ?? 0,
            icon: ReceiptText,
            tone: "text-warning",
          },
          {
            label: "Rata-rata",
            value: formatRupiah(summary?.average ?? 0),
            icon: Calculator,
            tone: "text-success",
          },
        ]}
      />

      <ListToolRow
        searchLabel="Cari pengeluaran"
        searchPlaceholder="Cari pengeluaran..."
        list={list}
        exporter={exporter}
      >
        <Button onClick={dialog.openNew}>
          <Plus aria-hidden="true" />
          Tambah Pengeluaran
        </Button>
      </ListToolRow>

      <ListError message={list.error || exporter.exportError} onRetry={refresh} />

      <PagedListBody
        list={list}
        pageSize={pageSize}
        pageSizes={EXPENSE_PAGE_SIZES}
        onPageSizeChange={setPageSize}
        noun="pengeluaran"
        loadingLabel="Memuat pengeluaran"
        emptyTitle={search ? "Tidak ada pengeluaran yang ditemukan" : "Belum ada pengeluaran"}
      >
        {wide ? <ExpenseTable {...handlers} /> : <ExpenseCards {...handlers} />}
      </PagedListBody>

      <ExpenseDialog
        open={dialog.open}
        expense={dialog.record}
        openingKey={dialog.openingKey}
        onClose={dialog.close}
        onSaved={saved}
      />
    </div>
  );
}
