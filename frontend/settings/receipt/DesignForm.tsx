import { Printer, RotateCcw, Save } from "lucide-react";
import type { ReceiptDesign } from "../../printing/receipt/receiptDesign";
import { Button } from "../../core/ui/Button";
import { Field } from "../../core/ui/Field";
import { Input, Textarea } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import {
  canSaveDesign,
  editorBusy,
  logoButtonLabel,
  saveButtonLabel,
  type DesignEditorState,
} from "./designEditorState";
import { LogoField } from "./LogoField";

const PAPER_OPTIONS = [
  { value: "58", label: "58 mm" },
  { value: "80", label: "80 mm" },
] as const;

interface DesignFormProps {
  state: DesignEditorState;
  onEdit: (changes: Partial<ReceiptDesign>) => void;
  onChooseLogo: (file: File) => void;
  onReset: () => void;
  onSave: () => void;
  onPrintSample: () => void;
}

/** The fields of the working design and the editor's three actions. */
export function DesignForm({
  state,
  onEdit,
  onChooseLogo,
  onReset,
  onSave,
  onPrintSample,
}: DesignFormProps) {
  const { working } = state;
  const busy = editorBusy(state);

  return (
    <div className="flex flex-col gap-5">
      <LogoField
        logoDataUrl={working.logoDataUrl}
        showLogo={working.showLogo}
        buttonLabel={logoButtonLabel(state)}
        disabled={busy}
        onChoose={onChooseLogo}
        onRemove={() => onEdit({ logoDataUrl: null })}
        onShowLogoChange={(showLogo) => onEdit({ showLogo })}
      />
      <Field label="Lebar kertas">
        <Select
          aria-label="Lebar kertas"
          value={String(working.paperWidth)}
          options={PAPER_OPTIONS}
          disabled={busy}
          onValueChange={(value) => onEdit({ paperWidth: value === "80" ? 80 : 58 })}
        />
      </Field>
      <Field label="Alamat toko">
        <Textarea
          rows={2}
          maxLength={240}
          placeholder="Alamat yang tercetak di bawah nama toko"
          value={working.address}
          disabled={busy}
          onChange={(event) => onEdit({ address: event.target.value })}
        />
      </Field>
      <Field label="Kontak toko">
        <Input
          maxLength={100}
          placeholder="Nomor telepon, WhatsApp, atau akun toko"
          value={working.contact}
          disabled={busy}
          onChange={(event) => onEdit({ contact: event.target.value })}
        />
      </Field>
      <Field label="Pesan penutup">
        <Textarea
          rows={2}
          maxLength={240}
          placeholder="Terima kasih sudah berbelanja."
          value={working.footer}
          disabled={busy}
          onChange={(event) => onEdit({ footer: event.target.value })}
        />
      </Field>
      <div className="flex flex-wrap gap-2">
        <Button variant="outline" disabled={busy} onClick={onPrintSample}>
          <Printer aria-hidden="true" />
          Cetak contoh
        </Button>
        <Button variant="outline" disabled={busy} onClick={onReset}>
          <RotateCcw aria-hidden="true" />
          Desain awal
        </Button>
        <Button disabled={!canSaveDesign(state)} onClick={onSave}>
          <Save aria-hidden="true" />
          {saveButtonLabel(state)}
        </Button>
      </div>
      <p className="text-xs text-muted-foreground">
        Desain dan logo struk tersimpan di data toko. Pengaturan koneksi printer tetap di tab
        Printer.
      </p>
    </div>
  );
}
