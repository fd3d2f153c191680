import { ImagePlus, Trash2 } from "lucide-react";
import { useRef } from "react";
import { Button } from "../../core/ui/Button";
import { Label } from "../../core/ui/Label";
import { takeChosenFile } from "../../core/ui/chosenFile";

const ACCEPTED_LOGO_TYPES = "image/png,image/jpeg,image/webp";

interface LogoFieldProps {
  logoDataUrl: string | null;
  showLogo: boolean;
  buttonLabel: string;
  disabled: boolean;
  onChoose: (file: File) => void;
  onRemove: () => void;
  onShowLogoChange: (showLogo: boolean) => void;
}

/** "Logo struk": the current logo, the upload and removal buttons and whether it prints. */
export function LogoField({
  logoDataUrl,
  showLogo,
  buttonLabel,
  disabled,
  onChoose,
  onRemove,
  onShowLogoChange,
}: LogoFieldProps) {
  const pickerRef = useRef<HTMLInputElement>(null);

  const take = takeChosenFile(onChoose);

  return (
    <div className="flex flex-col gap-2">
      <Label>Logo struk</Label>
      <div className="flex flex-wrap items-center gap-3">
        {logoDataUrl ? (
          <div className="flex h-20 w-32 items-center justify-center rounded-md border bg-white p-2">
            <img
              src={logoDataUrl}
              alt="Logo struk toko"
              className="max-h-full max-w-full object-contain"
            />
          </div>
        ) : null}
        <input
          ref={pickerRef}
          type="file"
          accept={ACCEPTED_LOGO_TYPES}
          aria-label="Unggah logo struk"
          hidden
          disabled={disabled}
          onChange={take}
        />
        <Button
          variant="outline"
          size="sm"
          disabled={disabled}
          onClick={() => pickerRef.current?.click()}
        >
          <ImagePlus aria-hidden="true" />
          {buttonLabel}
        </Button>
        {logoDataUrl ? (
          <Button variant="ghost" size="sm" disabled={disabled} onClick={onRemove}>
            <Trash2 aria-hidden="true" />
            Hapus
          </Button>
        ) : null}
      </div>
      <p className="text-xs text-muted-foreground">
        PNG, JPG, atau WebP · maks. 5 MB. Logo disesuaikan menjadi hitam putih untuk printer
        thermal.
      </p>
      {logoDataUrl ? (
        <label className="flex items-center gap-2 text-sm">
          <input
            type="checkbox"
            className="size-4 accent-primary"
            checked={showLogo}
            disabled={disabled}
            onChange={(event) => onShowLogoChange(event.target.checked)}
          />
          Tampilkan logo pada struk
        </label>
      ) : null}
    </div>
  );
}
