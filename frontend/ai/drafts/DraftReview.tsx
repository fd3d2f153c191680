import { useState } from "react";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { DraftFields } from "./DraftFields";
import { sourceTotalDiffers, type DraftReceipt } from "./draftRequests";
import type { Draft, SaleValues } from "./normaliseDrafts";
import { SaleDraftItems } from "./SaleDraftItems";
import { useDraftReview, type DraftReviewState } from "./useDraftReview";

const KIND_NAMES = { product: "produk", expense: "pengeluaran", sale: "penjualan" } as const;

function SaleSummaryCard({
  values,
  storeName,
  onOpen,
}: {
  values: SaleValues;
  storeName: string;
  onOpen: () => void;
}) {
  return (
    <section className="flex flex-col gap-2 rounded-lg border bg-muted/40 p-3 text-sm">
      <h3 className="font-semibold">{`Draf penjualan · ${storeName}`}</h3>
      <p>
        {`${values.items.length} item · ${values.date || "tanggal belum terbaca"}. Belum ada data disimpan.`}
      </p>
      <Button type="button" variant="outline" size="sm" className="self-start" onClick={onOpen}>
        Tinjau draf penjualan
      </Button>
    </section>
  );
}

function ReceiptView({
  receipt,
  sourceTotal,
}: {
  receipt: DraftReceipt;
  sourceTotal: number | null;
}) {
  const differs = sourceTotalDiffers(sourceTotal, receipt.total_amount);
  return (
    <div className="flex flex-col gap-1 rounded-md border bg-muted/40 p-3 text-sm">
      <p className="font-semibold">{`Total dari katalog: ${formatRupiah(receipt.total_amount)}`}</p>
      <ul>
        {receipt.items.map((item, index) => (
          <li key={index}>{`Item ${index + 1}: ${item.quantity} × ${formatRupiah(item.price)}`}</li>
        ))}
      </ul>
      {differs ? (
        <p role="alert" className="text-danger">
          {`Total berbeda dengan struk (${formatRupiah(sourceTotal)}). Periksa produk, jumlah, harga katalog, dan diskon sebelum menyetujui.`}
        </p>
      ) : null}
    </div>
  );
}

function DraftForm({
  review,
  proposed,
  storeName,
}: {
  review: DraftReviewState;
  proposed: Draft;
  storeName: string;
}) {
  const { draft, locked } = review;
  return (
    <section
      className="flex flex-col gap-3 rounded-lg border bg-card p-3"
      aria-label={`Tinjau draf ${KIND_NAMES[draft.kind]} · ${storeName}`}
    >
      <h3 className="text-sm font-semibold">{`Tinjau draf ${KIND_NAMES[draft.kind]} · ${storeName}`}</h3>
      <p className="text-xs text-muted-foreground">
        Periksa hasil pembacaan AI dan lengkapi kolom yang kosong. Belum ada data yang disimpan.
        Draf ini membuat catatan baru.
      </p>
      <div className="grid gap-3 sm:grid-cols-2">
        <DraftFields draft={draft} onChange={review.change} disabled={locked} />
      </div>
      {draft.kind === "sale" ? (
        <>
          <p className="text-xs text-muted-foreground">
            {`Harga dan HPP memakai katalog Tavelo saat disimpan. Cocokkan produk dan SKU; total struk ${
              draft.values.source_total !== null
                ? formatRupiah(draft.values.source_total)
                : "belum terbaca"
            }. Stok akan berkurang setelah penyimpanan berhasil.`}
          </p>
          <SaleDraftItems
            items={draft.values.items}
            proposedIds={
              proposed.kind === "sale" ? proposed.values.items.map((item) => item.product_id) : []
            }
            disabled={locked}
            onChange={(items) => review.change({ items })}
          />
          <Button
            type="button"
            variant="outline"
            className="self-start"
            disabled={!review.canCheck}
            onClick={() => void review.check()}
          >
            Hitung dan periksa total
          </Button>
          {review.receipt ? (
            <ReceiptView receipt={review.receipt} sourceTotal={draft.values.source_total} />
          ) : null}
        </>
      ) : null}
      {review.error ? (
        <div
          role="alert"
          className="rounded-md border border-danger/40 bg-danger/10 px-3 py-2 text-sm"
        >
          {review.error}
        </div>
      ) : null}
      <label className="flex items-start gap-2 text-sm">
        <input
          type="checkbox"
          className="mt-1"
          checked={review.confirmed}
          disabled={!review.confirmable}
          onChange={(e) => review.setConfirmed(e.target.checked)}
        />
        <span>{`Saya sudah memeriksa data dan menyetujui pencatatan baru di ${storeName}.`}</span>
      </label>
      {review.savedId !== null ? (
        <p role="status" className="text-sm font-semibold">
          {`Tersimpan di ${storeName} · ID ${review.savedId}`}
        </p>
      ) : (
        <Button
          type="button"
          className="self-start"
          disabled={!review.canSave}
          onClick={() => void review.save()}
        >
          {review.sending ? "Memproses…" : "Simpan ke Tavelo"}
        </Button>
      )}
    </section>
  );
}

/** One proposed record under an answer: reviewed, corrected, confirmed, then saved once. */
export function DraftReview({
  draft,
  organizationId,
  storeName,
}: {
  draft: Draft;
  organizationId: string;
  storeName: string;
}) {
  const review = useDraftReview(draft, organizationId);
  const [open, setOpen] = useState(draft.kind !== "sale");
  if (!open && review.draft.kind === "sale") {
    return (
      <SaleSummaryCard
        values={review.draft.values}
        storeName={storeName}
        onOpen={() => setOpen(true)}
      />
    );
  }
  return <DraftForm review={review} proposed={draft} storeName={storeName} />;
}
