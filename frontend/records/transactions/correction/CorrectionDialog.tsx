import { useState } from "react";
import { useOrganization } from "../../../core/organization/OrganizationProvider";
import { Button } from "../../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../../core/ui/Dialog";
import { Spinner } from "../../../core/ui/Spinner";
import { CorrectionForm } from "./CorrectionForm";
import { useCorrectionLoad } from "./useCorrectionLoad";

interface CorrectionDialogProps {
  saleId: number | null;
  onClose: () => void;
  /** The correction was saved: the list reads again. */
  onSaved: () => void;
}

/** "Edit Transaksi": changes a stored sale's items, payment method, discount and time. */
export function CorrectionDialog({ saleId, onClose, onSaved }: CorrectionDialogProps) {
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const key = `${currentOrganization?.id ?? ""}:${organizationChangeKey}:${saleId ?? ""}`;
  const load = useCorrectionLoad(key, saleId);
  const [saving, setSaving] = useState(false);

  const close = () => {
    if (!saving) onClose();
  };

  return (
    <Dialog open={saleId !== null} onOpenChange={(open) => !open && close()}>
      <DialogContent closeLabel="Tutup" className="max-w-2xl">
        <DialogHeader>
          <DialogTitle>Edit Transaksi</DialogTitle>
        </DialogHeader>
        {load.status === "ready" ? (
          <CorrectionForm
            key={key}
            loaded={load.loaded}
            saving={saving}
            setSaving={setSaving}
            onCancel={close}
            onSaved={onSaved}
          />
        ) : (
          <>
            {load.status === "loading" ? (
              <p className="flex items-center gap-2 text-sm text-muted-foreground">
                <Spinner size="sm" /> Memuat transaksi...
              </p>
            ) : (
              <p role="alert" className="text-sm text-danger">
                {load.error}
              </p>
            )}
            <DialogFooter>
              <Button variant="outline" onClick={close}>
                Cancel
              </Button>
              <Button disabled>Simpan perubahan</Button>
            </DialogFooter>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
