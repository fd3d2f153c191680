import { useState, type FormEvent, type ReactNode } from "react";
import { Button } from "../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { Spinner } from "../../core/ui/Spinner";

export interface SavingState {
  saving: boolean;
  setSaving: (saving: boolean) => void;
}

/** What every record form inside a RecordDialog gets besides its record. */
export interface RecordFormProps extends SavingState {
  onCancel: () => void;
  onSaved: () => void;
}

interface RecordDialogProps {
  open: boolean;
  title: string;
  onClose: () => void;
  /** The form; while its save runs the dialog cannot be closed. */
  children: (state: SavingState) => ReactNode;
}

/** The create and edit dialog of a list's records. */
export function RecordDialog({ open, title, onClose, children }: RecordDialogProps) {
  const [saving, setSaving] = useState(false);
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next && !saving) onClose();
      }}
    >
      <DialogContent closeLabel="Tutup" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
        </DialogHeader>
        {children({ saving, setSaving })}
      </DialogContent>
    </Dialog>
  );
}

/** "Batal" and "Simpan" under a record form; both wait while the save runs. */
export function SaveFooter({ saving, onCancel }: { saving: boolean; onCancel: () => void }) {
  return (
    <DialogFooter>
      <Button variant="outline" disabled={saving} onClick={onCancel}>
        Batal
      </Button>
      <Button type="submit" disabled={saving}>
        {saving ? (
          <>
            <Spinner size="sm" className="text-primary-foreground" />
            Menyimpan...
          </>
        ) : (
          "Simpan"
        )}
      </Button>
    </DialogFooter>
  );
}

interface RecordSave {
  /** The alert that refuses the form as it stands, or "" to go ahead. */
  refusal: string;
  save: () => Promise<unknown>;
  /** The fixed alert for a failed save, whatever the cause. */
  failure: string;
  setSaving: (saving: boolean) => void;
  onSaved: () => void;
}

/** A record form's values and a setter for one field. */
export function useRecordForm<Form>(initial: () => Form) {
  const [form, setForm] = useState<Form>(initial);
  const set = <Key extends keyof Form>(key: Key, value: Form[Key]) =>
    setForm((previous) => ({ ...previous, [key]: value }));
  return { form, set, setForm };
}

/**
 * The submit handler of a record form: checks, saves and reports the way every list screen
 * does, and ignores a second submit while the first save runs.
 */
export function submitRecord(saving: boolean, request: () => RecordSave) {
  return (event: FormEvent) => {
    event.preventDefault();
    if (!saving) void saveRecord(request());
  };
}

async function saveRecord({ refusal, save, failure, setSaving, onSaved }: RecordSave) {
  if (refusal) {
    window.alert(refusal);
    return;
  }
  setSaving(true);
  try {
    await save();
  } catch {
    setSaving(false);
    window.alert(failure);
    return;
  }
  setSaving(false);
  onSaved();
}
