import { AlertTriangle, Printer } from "lucide-react";
import { useState } from "react";
import { formatDateTime } from "../../core/format/dateTime";
import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { Input } from "../../core/ui/Input";
import { Label } from "../../core/ui/Label";
import { Spinner } from "../../core/ui/Spinner";
import { CorrectionHistory } from "./CorrectionHistory";
import { detailDiscountAmount } from "./discountAmount";
import { paymentLabel, saleDateText } from "./saleText";
import { useSaleDetail } from "./useSaleDetail";

const MIN_REASON = 5;

interface SaleDetailDialogProps {
  saleId: number | null;
  isAdmin: boolean;
  onClose: () => void;
  /** A void went through: the list and its figures read again. */
  onChanged: () => void;
}

export function SaleDetailDialog({ saleId, isAdmin, onClose, onChanged }: SaleDetailDialogProps) {
  const detail = useSaleDetail(saleId, onChanged);
  const [reason, setReason] = useState("");
  const sale = detail.sale;
  const voided = Boolean(sale?.voided_at);
  const discountAmount = sale ? detailDiscountAmount(sale, detail.discount) : 0;

  return (
    <Dialog
      open={saleId !== null}
      onOpenChange={(open) => {
        if (open) return;
        setReason("");
        onClose();
      }}
    >
      <DialogContent closeLabel="Tutup" className="max-w-xl">
        <DialogHeader>
          <DialogTitle>Transaction {saleId}</DialogTitle>
        </DialogHeader>
        {detail.loading ? (
          <p className="text-sm text-muted-foreground">Loading...</p>
        ) : detail.loadError || !sale ? (
          <p role="alert" className="text-sm text-danger">
            {detail.loadError}{" "}
            <button type="button" className="font-semibold underline" onClick={detail.retry}>
              Coba lagi
            </button>
          </p>
        ) : (
          <div className="flex flex-col gap-3 text-sm">
            <table className="w-full text-left">
              <thead className="text-xs text-muted-foreground">
                <tr>
                  <th className="py-1 font-medium">Nama Barang</th>
                  <th className="py-1 font-medium">Pembelian</th>
                  <th className="py-1 text-right font-medium">Total Harga</th>
                </tr>
              </thead>
              <tbody>
                {(sale.items ?? []).map((item) => (
                  <tr key={item.id} className="border-t">
                    <td className="py-1.5">{item.product_name}</td>
                    <td className="py-1.5 tabular-nums">
                      {item.quantity} x {formatRupiah(item.price)}
                    </td>
                    <td className="py-1.5 text-right tabular-nums">
                      {formatRupiah(item.price * item.quantity)}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            {sale.discount ? (
              <p className="flex justify-between gap-2" data-testid="detail-discount">
                <span>
                  Discount: {sale.discount}
                  {detail.discountLoading
                    ? " (Loading...)"
                    : detail.discount
                      ? ` (${detail.discount.percentage}%)`
                      : null}
                </span>
                {discountAmount > 0 ? (
                  <span className="text-success tabular-nums">-{formatRupiah(discountAmount)}</span>
                ) : null}
              </p>
            ) : null}
            <hr />
            <p className="flex justify-between text-base font-bold">
              <span>Total:</span>
              <span className="tabular-nums" data-testid="detail-total">
                {formatRupiah(sale.total_amount)}
              </span>
            </p>
            {sale.payment_method ? (
              <p className="flex justify-between">
                <span>Metode Pembayaran:</span>
                <span>{paymentLabel(sale.payment_method)}</span>
              </p>
            ) : null}
            <p className="text-muted-foreground">Created: {saleDateText(sale.created_at)}</p>
            {voided ? (
              <p role="status" className="rounded-md bg-danger/10 px-3 py-2 text-danger">
                Transaksi dibatalkan pada {formatDateTime(sale.voided_at, "full")}. Alasan:{" "}
                {sale.void_reason}
              </p>
            ) : null}
            <CorrectionHistory corrections={sale.corrections ?? []} />
            {isAdmin && !voided ? (
              <section className="flex flex-col gap-2 rounded-md border p-3">
                <Label htmlFor="void-reason">Batalkan / retur seluruh transaksi</Label>
                <Input
                  id="void-reason"
                  placeholder="Alasan pembatalan atau retur"
                  value={reason}
                  onChange={(event) => setReason(event.target.value)}
                />
                <p className="text-xs text-muted-foreground">
                  Seluruh barang kembali ke stok dan penjualan ini keluar dari ringkasan.
                </p>
                {detail.voidError ? (
                  <p role="alert" className="text-danger">
                    {detail.voidError}
                  </p>
                ) : null}
                <Button
                  variant="danger"
                  disabled={detail.voiding || reason.trim().length < MIN_REASON}
                  onClick={() => void detail.voidSale(reason)}
                >
                  {detail.voiding ? "Memproses..." : "Konfirmasi pembatalan"}
                </Button>
              </section>
            ) : null}
          </div>
        )}
        <DialogFooter className="items-center">
          {detail.printError ? (
            <p role="alert" className="flex items-center gap-1 text-sm text-danger sm:mr-auto">
              <AlertTriangle className="size-4 shrink-0" aria-hidden="true" />
              {detail.printError}
            </p>
          ) : null}
          <Button
            variant="outline"
            aria-busy={detail.printing}
            disabled={detail.printing || detail.loading || !sale || voided}
            onClick={() => void detail.print()}
          >
            {detail.printing ? <Spinner size="sm" /> : <Printer aria-hidden="true" />}
            Cetak struk
          </Button>
          <Button
            onClick={() => {
              setReason("");
              onClose();
            }}
          >
            Tutup
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
