import { useState, type FormEvent } from "react";
import { addOrganizationMember, type MemberRole } from "../../core/api/organizations";
import { Button } from "../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";

export const ROLE_OPTIONS = [
  { value: "admin", label: "Admin" },
  { value: "user", label: "User" },
] as const;

interface AddMemberDialogProps {
  open: boolean;
  storeId: string;
  onClose: () => void;
  onAdded: () => void;
}

function AddMemberForm({ storeId, onClose, onAdded }: Omit<AddMemberDialogProps, "open">) {
  const [email, setEmail] = useState("");
  const [role, setRole] = useState<MemberRole>("admin");
  const [error, setError] = useState("");
  const [saving, setSaving] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!email.trim()) return;
    setError("");
    setSaving(true);
    try {
      await addOrganizationMember(storeId, { email, role });
      onAdded();
      onClose();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message ? failure.message : "Gagal menambah anggota",
      );
    } finally {
      setSaving(false);
    }
  };

  return (
    <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4">
      <Field
        label="Email anggota"
        hint="Akun dengan email ini perlu masuk ke Tavelo terlebih dahulu."
      >
        <Input
          type="email"
          placeholder="nama@contoh.com"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
        />
      </Field>
      {error ? (
        <p role="alert" className="text-sm text-danger">
          {error}
        </p>
      ) : null}
      <Field label="Peran">
        <Select
          value={role}
          onValueChange={(value) => setRole(value as MemberRole)}
          options={ROLE_OPTIONS}
        />
      </Field>
      <DialogFooter>
        <Button type="button" variant="outline" onClick={onClose}>
          Batal
        </Button>
        <Button type="submit" disabled={saving}>
          Tambah
        </Button>
      </DialogFooter>
    </form>
  );
}

/** "Tambah Anggota": an account that has signed in before joins the store with a role. */
export function AddMemberDialog({ open, storeId, onClose, onAdded }: AddMemberDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <DialogContent closeLabel="Tutup">
        <DialogHeader>
          <DialogTitle>Tambah Anggota</DialogTitle>
        </DialogHeader>
        <AddMemberForm storeId={storeId} onClose={onClose} onAdded={onAdded} />
      </DialogContent>
    </Dialog>
  );
}
