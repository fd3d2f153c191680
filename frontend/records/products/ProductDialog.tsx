import { useRef, useState, type FormEvent, type InputHTMLAttributes } from "react";
import type { Product } from "../../core/api/products";
import { CurrencyInput } from "../../core/ui/CurrencyInput";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { Input, Textarea } from "../../core/ui/Input";
import {
  EMPTY_PRODUCT_FORM,
  formFromProduct,
  isComplete,
  REQUIRED_FIELDS_MISSING,
  type ProductForm,
} from "./productForm";
import { saveProduct } from "./saveProduct";
import { SaveFooter } from "../shared/RecordDialog";
import { StockHistory } from "./StockHistory";
import { ImageChoiceField, type ImageChoiceTexts } from "../../core/ui/ImageChoiceField";
import { useImageChoice } from "../../core/ui/useImageChoice";
import { useStockHistory } from "./useStockHistory";

const PHOTO_TEXTS: ImageChoiceTexts = {
  label: "Foto Produk",
  alt: "Foto produk",
  empty: "Tanpa foto",
  pick: "Pilih foto",
  pickerTestId: "photo-picker",
};

const SAVE_FAILED = "Gagal menyimpan produk";

interface ProductDialogProps {
  open: boolean;
  /** The product being edited, or null for a new one. */
  product: Product | null;
  /** Changes with every opening, so each one starts from a fresh form. */
  openingKey: number;
  onClose: () => void;
  /** After a save that changed something. */
  onSaved: () => void;
}

/** "Buat Produk" / "Edit Produk". */
export function ProductDialog({ open, product, openingKey, onClose, onSaved }: ProductDialogProps) {
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const markSaving = (value: boolean) => {
    savingRef.current = value;
    setSaving(value);
  };
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => {
        if (!next && !savingRef.current) onClose();
      }}
    >
      <DialogContent closeLabel="Tutup" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>{product ? "Edit Produk" : "Buat Produk"}</DialogTitle>
        </DialogHeader>
        <ProductFormBody
          key={`${openingKey}:${product?.id ?? "new"}`}
          product={product}
          saving={saving}
          markSaving={markSaving}
          onCancel={onClose}
          onSaved={onSaved}
        />
      </DialogContent>
    </Dialog>
  );
}

interface ProductFormBodyProps {
  product: Product | null;
  saving: boolean;
  markSaving: (saving: boolean) => void;
  onCancel: () => void;
  onSaved: () => void;
}

function ProductFormBody({ product, saving, markSaving, onCancel, onSaved }: ProductFormBodyProps) {
  const [form, setForm] = useState<ProductForm>(() =>
    product ? formFromProduct(product) : EMPTY_PRODUCT_FORM,
  );
  const { photo, preview, choose } = useImageChoice();
  const movements = useStockHistory(product?.id ?? null);
  const set = <Key extends keyof ProductForm>(key: Key, value: ProductForm[Key]) =>
    setForm((previous) => ({ ...previous, [key]: value }));
  const stockChanged = product !== null && form.stock !== product.stock;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    if (!isComplete(form)) {
      window.alert(REQUIRED_FIELDS_MISSING);
      return;
    }
    markSaving(true);
    try {
      const changed = await saveProduct({ product, form, photo });
      markSaving(false);
      if (changed) onSaved();
      else onCancel();
    } catch (error) {
      markSaving(false);
      window.alert(error instanceof Error && error.message ? error.message : SAVE_FAILED);
    }
  };

  return (
    <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)} noValidate>
      <ImageChoiceField
        texts={PHOTO_TEXTS}
        src={preview ?? product?.photo_url ?? null}
        disabled={saving}
        onChoose={choose}
      />
      <Field label="Nama Produk">
        <Input
          value={form.name}
          placeholder="Masukkan nama produk"
          required
          onChange={(event) => set("name", event.target.value)}
        />
      </Field>
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Harga">
          <CurrencyInput required value={form.price} onValueChange={(v) => set("price", v)} />
        </Field>
        <Field label="COGS (Harga Pokok Penjualan)">
          <CurrencyInput required value={form.cogs} onValueChange={(v) => set("cogs", v)} />
        </Field>
      </div>
      <Field label="Deskripsi">
        <Textarea
          rows={3}
          value={form.description}
          placeholder="Masukkan deskripsi produk"
          onChange={(event) => set("description", event.target.value)}
        />
      </Field>
      <Field label="Stok">
        <WholeNumberInput value={form.stock} onValueChange={(v) => set("stock", v)} />
      </Field>
      {stockChanged ? (
        <Field label="Alasan penyesuaian stok">
          <Input
            value={form.stockReason}
            placeholder="Contoh: hasil stok opname"
            onChange={(event) => set("stockReason", event.target.value)}
          />
        </Field>
      ) : null}
      {product ? <StockHistory movements={movements} /> : null}
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Jumlah Bundle">
          <WholeNumberInput
            value={form.bundleQuantity}
            onValueChange={(v) => set("bundleQuantity", v)}
          />
        </Field>
        <Field label="Harga Bundle">
          <CurrencyInput
            required
            value={form.bundlePrice}
            onValueChange={(v) => set("bundlePrice", v)}
          />
        </Field>
      </div>
      <SaveFooter saving={saving} onCancel={onCancel} />
    </form>
  );
}

interface WholeNumberInputProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange"
> {
  value: number | null;
  onValueChange: (value: number | null) => void;
}

/** The digits of a typed count; anything else (dots, signs, letters) is dropped. */
function readWholeNumber(text: string): number | null {
  const digits = text.replace(/\D/g, "");
  if (!digits) return null;
  const value = Number(digits);
  return Number.isSafeInteger(value) ? value : null;
}

/** A count field: digits only, so it never holds a negative or broken number. */
function WholeNumberInput({ value, onValueChange, ...props }: WholeNumberInputProps) {
  return (
    <Input
      {...props}
      inputMode="numeric"
      autoComplete="off"
      required
      className="tabular-nums"
      value={value === null ? "" : String(value)}
      onChange={(event) => onValueChange(readWholeNumber(event.target.value))}
    />
  );
}
