import { useEffect, useState, type FormEvent } from "react";
import {
  createOrganization,
  fetchOrganization,
  updateOrganization,
  uploadOrganizationLogo,
  type OrganizationRecord,
} from "../../core/api/organizations";
import { storeDescription, writeStoreDescription } from "../../core/organization/storeMetadata";
import { Button } from "../../core/ui/Button";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { ImageChoiceField, type ImageChoiceTexts } from "../../core/ui/ImageChoiceField";
import { Input, Textarea } from "../../core/ui/Input";
import { useImageChoice } from "../../core/ui/useImageChoice";

const LOGO_TEXTS: ImageChoiceTexts = {
  label: "Logo Toko",
  alt: "Logo toko",
  empty: "Belum ada logo",
  pick: "Unggah foto",
  pickerTestId: "logo-picker",
};

const failureText = (failure: unknown, fallback: string) =>
  failure instanceof Error && failure.message ? failure.message : fallback;

/** Creates the store, then uploads its logo when one was chosen. */
async function addStore(name: string, metadata: string, logo: File | null) {
  const created = await createOrganization({
    name: name.trim(),
    ...(metadata.trim() ? { metadata } : {}),
  });
  if (logo) await uploadOrganizationLogo(created.id, logo);
}

/** Saves name and description over the store's current metadata, then the new logo if any. */
async function saveStore(id: string, name: string, description: string, logo: File | null) {
  const current = await fetchOrganization(id);
  await updateOrganization(id, {
    name: name.trim(),
    metadata: writeStoreDescription(current.metadata, description),
  });
  if (logo) await uploadOrganizationLogo(id, logo);
}

interface StoreFormProps {
  /** The store being edited; null adds a store. */
  store: OrganizationRecord | null;
  onClose: () => void;
  onSaved: () => void;
}

function StoreForm({ store, onClose, onSaved }: StoreFormProps) {
  const [name, setName] = useState(store?.name ?? "");
  const [description, setDescription] = useState(store ? storeDescription(store.metadata) : "");
  const [storedLogo, setStoredLogo] = useState(store?.logo ?? null);
  const [saving, setSaving] = useState(false);
  const logo = useImageChoice();

  // The card may be stale: fill the form again from the store's fresh record.
  useEffect(() => {
    if (!store) return undefined;
    let current = true;
    fetchOrganization(store.id).then(
      (fresh) => {
        if (!current) return;
        setName(fresh.name);
        setDescription(storeDescription(fresh.metadata));
        setStoredLogo(fresh.logo);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [store]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!name.trim()) return;
    setSaving(true);
    try {
      if (store) await saveStore(store.id, name, description, logo.photo);
      else await addStore(name, description, logo.photo);
      onSaved();
      onClose();
    } catch (failure) {
      window.alert(failureText(failure, store ? "Gagal memperbarui toko" : "Gagal menambah toko"));
    } finally {
      setSaving(false);
    }
  };

  return (
    <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4">
      <Field label="Nama Toko">
        <Input value={name} onChange={(event) => setName(event.target.value)} maxLength={100} />
      </Field>
      <ImageChoiceField
        texts={LOGO_TEXTS}
        src={logo.preview ?? storedLogo}
        disabled={saving}
        onChoose={logo.choose}
      />
      <Field label="Metadata">
        <Textarea
          rows={3}
          value={description}
          onChange={(event) => setDescription(event.target.value)}
        />
      </Field>
      <DialogFooter>
        <Button type="button" variant="outline" onClick={onClose}>
          Batal
        </Button>
        <Button type="submit" disabled={saving || (store !== null && !name.trim())}>
          {store ? "Simpan" : "Tambah"}
        </Button>
      </DialogFooter>
    </form>
  );
}

interface StoreDialogProps extends StoreFormProps {
  open: boolean;
}

/** "Tambah Toko Baru" or "Edit Toko"; closing drops the form, its logo and preview. */
export function StoreDialog({ open, store, onClose, onSaved }: StoreDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <DialogContent closeLabel="Tutup">
        <DialogHeader>
          <DialogTitle>{store ? "Edit Toko" : "Tambah Toko Baru"}</DialogTitle>
        </DialogHeader>
        <StoreForm store={store} onClose={onClose} onSaved={onSaved} />
      </DialogContent>
    </Dialog>
  );
}
