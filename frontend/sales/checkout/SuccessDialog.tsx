import { Printer } from "lucide-react";
import { useRef, useState } from "react";
import type { Transaction } from "../../core/api/transactions";
import { formatRupiah } from "../../core/format/money";
import type { Organization } from "../../core/organization/organizationTypes";
import { Button } from "../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { printReceipt } from "../../printing/printReceipt";
import { readStoreMetadata } from "../../core/organization/storeMetadata";
import { paymentMethodLabel } from "./saleRequest";

const PRINT_FAILED = "Struk belum dapat dicetak. Silakan coba lagi.";

interface SuccessDialogProps {
  sale: Transaction | null;
  store: Organization | null;
  /** Whether the store of the sale is still the active one. */
  isCurrentStore(): boolean;
  onClose(): void;
}

export function saleConfirmation(sale: Transaction): string {
  return sale.sync_status === "pending"
    ? `Transaksi lokal #${Math.abs(sale.id)} tersimpan di perangkat. Menunggu sync ke server.`
    : `Transaksi #${sale.id} telah tersimpan.`;
}

/** The store's receipt design, whether its metadata arrived as an object or as JSON text. */
function receiptDesignOf(store: Organization | null): unknown {
  return readStoreMetadata(store?.metadata).receiptDesign ?? null;
}

/** "Pembayaran Berhasil" with the sale's number, method and total, and receipt printing. */
export function SuccessDialog({ sale, store, isCurrentStore, onClose }: SuccessDialogProps) {
  return (
    <Dialog open={sale !== null} onOpenChange={(open) => !open && onClose()}>
      {sale ? (
        <SuccessBody
          key={sale.id}
          sale={sale}
          store={store}
          isCurrentStore={isCurrentStore}
          onClose={onClose}
        />
      ) : null}
    </Dialog>
  );
}

function SuccessBody({
  sale,
  store,
  isCurrentStore,
  onClose,
}: SuccessDialogProps & { sale: Transaction }) {
  const [printing, setPrinting] = useState(false);
  const [printError, setPrintError] = useState("");
  const busy = useRef(false);

  const print = async () => {
    if (busy.current) return;
    busy.current = true;
    setPrintError("");
    setPrinting(true);
    try {
      await printReceipt(sale, store?.name ?? "", receiptDesignOf(store), isCurrentStore);
    } catch (failure) {
      setPrintError(failure instanceof Error && failure.message ? failure.message : PRINT_FAILED);
    } finally {
      busy.current = false;
      setPrinting(false);
    }
  };

  return (
    <DialogContent closeLabel="Tutup">
      <DialogHeader>
        <DialogTitle>Pembayaran Berhasil</DialogTitle>
        <DialogDescription>{saleConfirmation(sale)}</DialogDescription>
      </DialogHeader>
      <dl className="grid grid-cols-2 gap-2 text-sm">
        <dt className="text-muted-foreground">Metode Pembayaran</dt>
        <dd className="text-right font-semibold">{paymentMethodLabel(sale.payment_method)}</dd>
        <dt className="text-muted-foreground">Total</dt>
        <dd className="text-right text-lg font-extrabold" data-testid="sale-total">
          {formatRupiah(sale.total_amount)}
        </dd>
      </dl>
      {printError ? (
        <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
          {printError}
        </p>
      ) : null}
      <DialogFooter>
        <Button
          variant="outline"
          aria-busy={printing}
          disabled={printing}
          onClick={() => void print()}
        >
          <Printer aria-hidden="true" />
          Cetak Struk
        </Button>
        <Button onClick={onClose}>Transaksi Baru</Button>
      </DialogFooter>
    </DialogContent>
  );
}
