import type { CutMode, PrinterSettings } from "../../printing/receipt/printerSettings";
import { Field } from "../../core/ui/Field";
import { Select } from "../../core/ui/Select";

const FEED_OPTIONS = [0, 1, 2, 3, 4, 5, 6].map((lines) => ({
  value: String(lines),
  label: `${lines} baris`,
}));

const CUT_OPTIONS: { value: CutMode; label: string }[] = [
  { value: "none", label: "Manual (tanpa pemotong)" },
  { value: "standard", label: "Otomatis" },
  { value: "legacy", label: "Otomatis (printer lama)" },
];

interface ReceiptSettingsGroupProps {
  settings: PrinterSettings;
  onChange(change: Partial<PrinterSettings>): void;
}

/** Paper feed and cutter of the chosen printer, stored on this device as soon as they change. */
export function ReceiptSettingsGroup({ settings, onChange }: ReceiptSettingsGroupProps) {
  return (
    <fieldset className="flex flex-col gap-4 rounded-md border p-4">
      <legend className="px-1 text-sm font-bold">Pengaturan struk</legend>
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Jarak setelah struk">
          <Select
            value={String(settings.feedLines)}
            options={FEED_OPTIONS}
            onValueChange={(value) => onChange({ feedLines: Number(value) })}
          />
        </Field>
        <Field label="Pemotong kertas">
          <Select
            value={settings.cutMode}
            options={CUT_OPTIONS}
            onValueChange={(value) => onChange({ cutMode: value as CutMode })}
          />
        </Field>
      </div>
      <p className="text-xs text-muted-foreground">
        Tersimpan untuk printer ini. Gunakan tes cetak untuk memeriksa hasilnya.
      </p>
    </fieldset>
  );
}
