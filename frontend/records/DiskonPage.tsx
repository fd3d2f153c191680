import { BadgePercent, CalendarCheck, PiggyBank, Plus, TicketPercent } from "lucide-react";
import { deleteDiscount, fetchDiscountsPage, type Discount } from "../core/api/discounts";
import { useSearchedServerPage } from "../core/paging/useSearchedServerPage";
import { PageHeading } from "../core/shell/PageHeading";
import { Button } from "../core/ui/Button";
import { DiscountCards } from "./discounts/DiscountCards";
import { DiscountDialog } from "./discounts/DiscountDialog";
import { DISCOUNT_PAGE_SIZE, DiscountFooter } from "./discounts/DiscountFooter";
import { FigureCards } from "./shared/FigureCards";
import { ListBody } from "./shared/ListBody";
import { ListError } from "./shared/ListError";
import { SearchBox } from "./shared/SearchBox";
import { useConfirmedDelete } from "./shared/useConfirmedDelete";
import { useRecordDialog } from "./shared/useRecordDialog";

const DELETE_TEXTS = {
  confirmation: "Apakah Anda yakin ingin menghapus diskon ini?",
  failure: "Gagal menghapus diskon",
};

const readDiscounts = (search: string, offset: number, limit: number, signal: AbortSignal) =>
  fetchDiscountsPage({ search, offset, limit, signal });

/** "/diskon": the store's discount codes, for every member. */
export function DiskonPage() {
  const list = useSearchedServerPage<Discount, Record<string, number>>(
    DISCOUNT_PAGE_SIZE,
    readDiscounts,
  );
  const { refresh } = list;
  const dialog = useRecordDialog<Discount>();
  const { deletingId, remove } = useConfirmedDelete(deleteDiscount, DELETE_TEXTS, refresh);

  const saved = () => {
    dialog.close();
    refresh();
  };

  return (
    <div className="flex flex-col gap-4">
      <PageHeading title="Diskon" description="Kelola kode diskon dan promo penjualan" />
      <FigureCards
        figures={[
          { label: "Total Diskon", value: list.total, icon: TicketPercent, tone: "text-primary" },
          { label: "Digunakan Hari Ini", value: "-", icon: CalendarCheck, tone: "text-warning" },
          { label: "Total Penghematan", value: "-", icon: PiggyBank, tone: "text-success" },
          { label: "Aktif", value: list.total, icon: BadgePercent, tone: "text-primary" },
        ]}
      />

      <div className="flex flex-col gap-2 sm:flex-row sm:items-center">
        <SearchBox
          label="Cari diskon"
          placeholder="Cari diskon..."
          value={list.search}
          onChange={list.setSearch}
        />
        <Button onClick={dialog.openNew}>
          <Plus aria-hidden="true" />
          Tambah Diskon
        </Button>
      </div>

      <ListError message={list.error} onRetry={refresh} />

      <ListBody
        loading={list.loading}
        empty={list.data.length === 0}
        failed={list.error !== ""}
        loadingLabel="Memuat diskon"
        emptyTitle={list.search.trim() ? "Tidak ada diskon yang ditemukan" : "Belum ada diskon"}
        emptyIcon={TicketPercent}
      >
        <DiscountCards
          discounts={list.data}
          deletingId={deletingId}
          onEdit={dialog.openExisting}
          onDelete={(discount) => void remove(discount.id)}
        />
        <DiscountFooter
          currentPage={list.currentPage}
          totalPages={list.totalPages}
          total={list.total}
          loading={list.loading}
          onPageChange={list.setCurrentPage}
        />
      </ListBody>

      <DiscountDialog
        open={dialog.open}
        discount={dialog.record}
        openingKey={dialog.openingKey}
        onClose={dialog.close}
        onSaved={saved}
      />
    </div>
  );
}
