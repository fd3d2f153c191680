import { Camera, ImageIcon, ImagePlus } from "lucide-react";
import { useRef } from "react";
import { Button } from "./Button";
import { Label } from "./Label";
import { takeChosenFile } from "./chosenFile";

export interface ImageChoiceTexts {
  label: string;
  /** The preview's alternative text. */
  alt: string;
  empty: string;
  pick: string;
  pickerTestId: string;
}

interface ImageChoiceFieldProps {
  texts: ImageChoiceTexts;
  /** The chosen image's preview, else the stored image's address. */
  src: string | null;
  disabled: boolean;
  onChoose: (file: File) => void;
}

/** A square preview, a file picker and the rear camera (a product photo, a store logo). */
export function ImageChoiceField({ texts, src, disabled, onChoose }: ImageChoiceFieldProps) {
  const pickerRef = useRef<HTMLInputElement>(null);
  const cameraRef = useRef<HTMLInputElement>(null);

  const take = takeChosenFile(onChoose);

  return (
    <div className="flex flex-col gap-2">
      <Label>{texts.label}</Label>
      <div className="flex items-center gap-4">
        <div className="flex size-24 shrink-0 items-center justify-center overflow-hidden rounded-lg border bg-muted">
          {src ? (
            <img src={src} alt={texts.alt} className="size-full object-cover" />
          ) : (
            <span className="flex flex-col items-center gap-1 text-xs text-muted-foreground">
              <ImageIcon className="size-5" aria-hidden="true" />
              {texts.empty}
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
            {texts.pick}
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
        data-testid={texts.pickerTestId}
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
