import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import type { ExpenseValues, ProductValues, SaleValues } from "./normaliseDrafts";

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

type Change = (values: Record<string, unknown>) => void;

interface FieldsProps<V> {
  values: V;
  onChange: Change;
  disabled: boolean;
}

/** An empty input is no number (null); anything else is the number typed. */
export function NumberField({
  label,
  value,
  onChange,
  disabled,
  min = 0,
  step,
}: {
  label: string;
  value: number | null;
  onChange: (value: number | null) => void;
  disabled: boolean;
  min?: number;
  step?: number;
}) {
  return (
    <Field label={label}>
      <Input
        type="number"
        inputMode="decimal"
        min={min}
        step={step ?? "any"}
        required
        disabled={disabled}
        value={value ?? ""}
        onChange={(e) => onChange(e.target.value === "" ? null : Number(e.target.value))}
      />
    </Field>
  );
}

function TextField({
  label,
  value,
  onChange,
  disabled,
  required = true,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  disabled: boolean;
  required?: boolean;
}) {
  return (
    <Field label={label}>
      <Input
        maxLength={MAX_TEXT}
        required={required}
        disabled={disabled}
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </Field>
  );
}

function ChoiceField({
  label,
  value,
  options,
  onChange,
  disabled,
}: {
  label: string;
  value: string;
  options: { value: string; label: string }[];
  onChange: (value: string) => void;
  disabled: boolean;
}) {
  return (
    <Field label={label}>
      <Select
        value={value}
        options={options}
        placeholder="Pilih"
        disabled={disabled}
        onValueChange={onChange}
      />
    </Field>
  );
}

function DateField({
  label,
  value,
  onChange,
  disabled,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  disabled: boolean;
}) {
  return (
    <Field label={label}>
      <Input
        type="date"
        required
        disabled={disabled}
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </Field>
  );
}

export function ProductFields({ values, onChange, disabled }: FieldsProps<ProductValues>) {
  return (
    <>
      <TextField
        label="Nama produk"
        value={values.name}
        onChange={(name) => onChange({ name })}
        disabled={disabled}
      />
      <NumberField
        label="Harga jual (Rp)"
        value={values.price}
        onChange={(price) => onChange({ price })}
        disabled={disabled}
      />
      <NumberField
        label="HPP (Rp)"
        value={values.cogs}
        onChange={(cogs) => onChange({ cogs })}
        disabled={disabled}
      />
      <NumberField
        label="Stok awal"
        value={values.stock}
        step={1}
        onChange={(stock) => onChange({ stock })}
        disabled={disabled}
      />
      <TextField
        label="Deskripsi"
        value={values.description}
        required={false}
        onChange={(description) => onChange({ description })}
        disabled={disabled}
      />
    </>
  );
}

export function ExpenseFields({ values, onChange, disabled }: FieldsProps<ExpenseValues>) {
  return (
    <>
      <TextField
        label="Deskripsi pengeluaran"
        value={values.description}
        onChange={(description) => onChange({ description })}
        disabled={disabled}
      />
      <NumberField
        label="Jumlah (Rp)"
        value={values.amount}
        onChange={(amount) => onChange({ amount })}
        disabled={disabled}
      />
      <DateField
        label="Tanggal (WIB)"
        value={values.date}
        onChange={(date) => onChange({ date })}
        disabled={disabled}
      />
      <ChoiceField
        label="Kategori"
        value={values.category}
        options={CATEGORY_OPTIONS}
        onChange={(category) => onChange({ category })}
        disabled={disabled}
      />
      <ChoiceField
        label="Metode pembayaran"
        value={values.payment_method}
        options={PAYMENT_OPTIONS}
        onChange={(payment_method) => onChange({ payment_method })}
        disabled={disabled}
      />
    </>
  );
}

/** The sale's own fields; its items follow separately. */
export function SaleFields({ values, onChange, disabled }: FieldsProps<SaleValues>) {
  return (
    <>
      <DateField
        label="Tanggal penjualan (WIB)"
        value={values.date}
        onChange={(date) => onChange({ date })}
        disabled={disabled}
      />
      <ChoiceField
        label="Metode pembayaran"
        value={values.payment_method}
        options={PAYMENT_OPTIONS}
        onChange={(payment_method) => onChange({ payment_method })}
        disabled={disabled}
      />
      <NumberField
        label="Diskon total (Rp, isi 0 jika tidak ada)"
        value={values.discount_amount}
        onChange={(discount_amount) => onChange({ discount_amount })}
        disabled={disabled}
      />
    </>
  );
}
