import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import type { Draft, DraftKind } from "./normaliseDrafts";

const MAX_TEXT = 1000;

const CATEGORY_OPTIONS = [
  { value: "tagihan", label: "Tagihan" },
  { value: "operasional", label: "Operasional" },
  { value: "pembelian", label: "Pembelian" },
  { value: "gaji", label: "Gaji" },
  { value: "lainnya", label: "Lainnya" },
];

const PAYMENT_OPTIONS = [
  { value: "cash", label: "Cash" },
  { value: "qris", label: "Qris" },
  { value: "transfer", label: "Transfer" },
  { value: "kartu", label: "Kartu" },
];

type FieldSpec = { key: string; label: string } & (
  | { type: "text"; optional?: boolean }
  | { type: "number"; whole?: boolean }
  | { type: "date" }
  | { type: "choice"; options: { value: string; label: string }[] }
);

/** The fields of each kind in form order; a sale's items follow its own fields separately. */
const FIELDS: Record<DraftKind, FieldSpec[]> = {
  product: [
    { key: "name", label: "Nama produk", type: "text" },
    { key: "price", label: "Harga jual (Rp)", type: "number" },
    { key: "cogs", label: "HPP (Rp)", type: "number" },
    { key: "stock", label: "Stok awal", type: "number", whole: true },
    { key: "description", label: "Deskripsi", type: "text", optional: true },
  ],
  expense: [
    { key: "description", label: "Deskripsi pengeluaran", type: "text" },
    { key: "amount", label: "Jumlah (Rp)", type: "number" },
    { key: "date", label: "Tanggal (WIB)", type: "date" },
    { key: "category", label: "Kategori", type: "choice", options: CATEGORY_OPTIONS },
    { key: "payment_method", label: "Metode pembayaran", type: "choice", options: PAYMENT_OPTIONS },
  ],
  sale: [
    { key: "date", label: "Tanggal penjualan (WIB)", type: "date" },
    { key: "payment_method", label: "Metode pembayaran", type: "choice", options: PAYMENT_OPTIONS },
    { key: "discount_amount", label: "Diskon total (Rp, isi 0 jika tidak ada)", type: "number" },
  ],
};

/** An empty input is no number (null); anything else is the number typed. */
export function NumberField({
  label,
  value,
  onChange,
  disabled,
  min = 0,
  whole = false,
}: {
  label: string;
  value: number | null;
  onChange: (value: number | null) => void;
  disabled: boolean;
  min?: number;
  whole?: boolean;
}) {
  return (
    <Field label={label}>
      <Input
        type="number"
        inputMode={whole ? "numeric" : "decimal"}
        min={min}
        step={whole ? 1 : "any"}
        required
        disabled={disabled}
        value={value ?? ""}
        onChange={(e) => onChange(e.target.value === "" ? null : Number(e.target.value))}
      />
    </Field>
  );
}

function DraftField({
  spec,
  value,
  onChange,
  disabled,
}: {
  spec: FieldSpec;
  value: unknown;
  onChange: (value: unknown) => void;
  disabled: boolean;
}) {
  switch (spec.type) {
    case "number":
      return (
        <NumberField
          label={spec.label}
          value={typeof value === "number" ? value : null}
          whole={spec.whole}
          onChange={onChange}
          disabled={disabled}
        />
      );
    case "choice":
      return (
        <Field label={spec.label}>
          <Select
            value={String(value ?? "")}
            options={spec.options}
            placeholder="Pilih"
            disabled={disabled}
            onValueChange={onChange}
          />
        </Field>
      );
    default:
      return (
        <Field label={spec.label}>
          <Input
            type={spec.type === "date" ? "date" : "text"}
            maxLength={MAX_TEXT}
            required={!(spec.type === "text" && spec.optional)}
            disabled={disabled}
            value={String(value ?? "")}
            onChange={(e) => onChange(e.target.value)}
          />
        </Field>
      );
  }
}

/** The draft's own fields; every change hands over the one changed value. */
export function DraftFields({
  draft,
  onChange,
  disabled,
}: {
  draft: Draft;
  onChange: (values: Record<string, unknown>) => void;
  disabled: boolean;
}) {
  const values = draft.values as unknown as Record<string, unknown>;
  return (
    <>
      {FIELDS[draft.kind].map((spec) => (
        <DraftField
          key={spec.key}
          spec={spec}
          value={values[spec.key]}
          onChange={(value) => onChange({ [spec.key]: value })}
          disabled={disabled}
        />
      ))}
    </>
  );
}
