import { Button } from "../../ui/Button";
import type { RefusedChange } from "../offlineStatus";
import type { RefusalChoice } from "../sync/resolveRefused";
import { RefusedChangeActions } from "./RefusedChangeActions";
import {
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../ui/Dialog";

interface ConfirmSyncDialogProps {
  open: boolean;
  storeName: string;
  pending: number;
  forceOffline: boolean;
  error: string | null;
  refused: RefusedChange | null;
  onSettle(choice: RefusalChoice): void;
  onLater(): void;
  onConfirm(): void;
}

/** Offers to send the queue once the service can be reached. */
export function ConfirmSyncDialog(props: ConfirmSyncDialogProps) {
  return (
    <Dialog open={props.open} onOpenChange={(open) => (open ? undefined : props.onLater())}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Koneksi tersedia — sinkronkan data?</DialogTitle>
          <DialogDescription>
            {props.storeName}: {props.pending} perubahan lokal menunggu dikirim ke server.
          </DialogDescription>
        </DialogHeader>
        <p className="text-sm">
          {props.forceOffline
            ? "Konfirmasi akan mengaktifkan mode online dan memulai sync."
            : "Setelah dikonfirmasi, antrean dikirim berurutan dan data perangkat diperbarui."}{" "}
          Jika gagal atau terjadi konflik, data lokal tetap tersimpan.
        </p>
        {props.error ? (
          <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
            {props.error}
          </p>
        ) : null}
        {props.refused ? (
          <RefusedChangeActions refused={props.refused} onSettle={props.onSettle} />
        ) : null}
        <DialogFooter>
          <Button variant="outline" onClick={props.onLater}>
            Nanti
          </Button>
          <Button onClick={props.onConfirm}>Konfirmasi &amp; sync</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

/** The outcome of the synchronisation the user confirmed. */
export function SyncResultDialog({ result, onClose }: { result: string | null; onClose(): void }) {
  return (
    <Dialog open={result !== null} onOpenChange={(open) => (open ? undefined : onClose())}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Hasil sinkronisasi</DialogTitle>
          <DialogDescription>{result}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onClose}>Tutup</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
