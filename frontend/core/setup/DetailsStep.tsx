import { ImagePlus, Store, X } from "lucide-react";
import { useRef, type RefObject } from "react";
import { Button } from "../ui/Button";
import { Field } from "../ui/Field";
import { Input, Textarea } from "../ui/Input";
import { takeChosenFile } from "../ui/chosenFile";

interface DetailsStepProps {
  name: string;
  onNameChange: (name: string) => void;
  nameInvalid: boolean;
  nameRef: RefObject<HTMLInputElement>;
  description: string;
  onDescriptionChange: (description: string) => void;
  logoPreview: string | null;
  onLogoChosen: (file: File) => void;
  onLogoCleared: () => void;
  /** Once the store exists its details can no longer change here. */
  locked: boolean;
}

export function DetailsStep(props: DetailsStepProps) {
  const fileRef = useRef<HTMLInputElement>(null);
  const { locked } = props;
  return (
    <div className="flex flex-col gap-5">
      <Field
        label="Nama toko"
        hint="Gunakan nama yang mudah dikenali oleh tim Anda."
        error={props.nameInvalid ? "Isi nama toko untuk melanjutkan." : undefined}
      >
        <Input
          ref={props.nameRef}
          name="storeName"
          required
          maxLength={100}
          autoComplete="organization"
          placeholder="Contoh: Warung Mawar"
          value={props.name}
          disabled={locked}
          onChange={(event) => props.onNameChange(event.target.value)}
        />
      </Field>
      <Field label="Deskripsi" labelNote="Opsional">
        <Textarea
          name="storeDescription"
          rows={3}
          maxLength={500}
          placeholder="Apa yang toko Anda jual?"
          value={props.description}
          disabled={locked}
          onChange={(event) => props.onDescriptionChange(event.target.value)}
        />
      </Field>
      <div className="flex flex-col gap-2">
        <div className="flex items-center gap-2">
          <span className="text-sm font-semibold">Logo toko</span>
          <span className="text-xs font-medium text-muted-foreground">Opsional</span>
        </div>
        <div className="flex items-center gap-4">
          <div className="flex size-20 shrink-0 items-center justify-center overflow-hidden rounded-xl border bg-muted">
            {props.logoPreview ? (
              <img
                src={props.logoPreview}
                alt="Pratinjau logo toko"
                className="size-full object-cover"
              />
            ) : (
              <Store className="size-8 text-muted-foreground" aria-hidden="true" />
            )}
          </div>
          <div className="flex flex-col gap-2">
            <div className="flex flex-wrap gap-2">
              <Button
                variant="outline"
                size="sm"
                disabled={locked}
                onClick={() => fileRef.current?.click()}
              >
                <ImagePlus aria-hidden="true" />
                {props.logoPreview ? "Ganti logo" : "Pilih logo"}
              </Button>
              {props.logoPreview ? (
                <Button variant="ghost" size="sm" disabled={locked} onClick={props.onLogoCleared}>
                  <X aria-hidden="true" />
                  Hapus logo pilihan
                </Button>
              ) : null}
            </div>
            <p className="text-xs text-muted-foreground">PNG, JPG, atau WebP. Maks. 5 MB.</p>
          </div>
          <input
            ref={fileRef}
            type="file"
            accept="image/png,image/jpeg,image/webp"
            className="hidden"
            data-testid="store-logo-input"
            onChange={takeChosenFile(props.onLogoChosen)}
          />
        </div>
      </div>
    </div>
  );
}
