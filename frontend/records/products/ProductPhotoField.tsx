import { Camera, ImageIcon, ImagePlus } from "lucide-react";
import { useRef } from "react";
import { Button } from "../../core/ui/Button";
import { Label } from "../../core/ui/Label";
import { takeChosenFile } from "../../core/ui/chosenFile";

interface ProductPhotoFieldProps {
  /** The chosen photo's preview, else the stored photo's address. */
  src: string | null;
  disabled: boolean;
  onChoose: (file: File) => void;
}

/** "Foto Produk": a square preview, a file picker and the rear camera. */
export function ProductPhotoField({ src, disabled, onChoose }: ProductPhotoFieldProps) {
  const pickerRef = useRef<HTMLInputElement>(null);
  const cameraRef = useRef<HTMLInputElement>(null);

  const take = takeChosenFile(onChoose);

  return (
    <div className="flex flex-col gap-2">
      <Label>Foto Produk</Label>
      <div className="flex items-center gap-4">
        <div className="flex size-24 shrink-0 items-center justify-center overflow-hidden rounded-lg border bg-muted">
          {src ? (
            <img src={src} alt="Foto produk" className="size-full object-cover" />
          ) : (
            <span className="flex flex-col items-center gap-1 text-xs text-muted-foreground">
              <ImageIcon className="size-5" aria-hidden="true" />
              Tanpa foto
            </span>
          )}
        </div>
        <div className="flex flex-col gap-2">
          <Button
            variant="outline"
            size="sm"
            disabled={disabled}
            onClick={() => pickerRef.current?.click()}
          >
            <ImagePlus aria-hidden="true" />
            Pilih foto
          </Button>
          <Button
            variant="outline"
            size="sm"
            disabled={disabled}
            onClick={() => cameraRef.current?.click()}
          >
            <Camera aria-hidden="true" />
            Ambil foto
          </Button>
        </div>
      </div>
      <input
        ref={pickerRef}
        type="file"
        accept="image/*"
        hidden
        data-testid="photo-picker"
        onChange={take}
      />
      <input
        ref={cameraRef}
        type="file"
        accept="image/*"
        capture="environment"
        hidden
        onChange={take}
      />
    </div>
  );
}
