import {
  createDiscount,
  updateDiscount,
  type Discount,
  type DiscountType,
} from "../../core/api/discounts";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import {
  RecordDialog,
  SaveFooter,
  submitRecord,
  useRecordForm,
  type RecordFormProps,
} from "../shared/RecordDialog";
import {
  DISCOUNT_TYPES,
  discountChanges,
  discountFormOf,
  discountInput,
  discountRefusal,
  NEW_DISCOUNT_FORM,
  SAVE_FAILED,
  typedPercentage,
  type DiscountForm,
} from "./discountForm";
import { DiscountProductField } from "./DiscountProductField";
import { useChosenProductName } from "./useChosenProductName";

interface DiscountDialogProps {
  open: boolean;
  /** The discount being edited, or null for a new one. */
  discount: Discount | null;
  openingKey: number;
  onClose: () => void;
  onSaved: () => void;
}

const TYPE_OPTIONS = DISCOUNT_TYPES.map(({ value, label }) => ({ value, label }));

/** "Buat Diskon" / "Edit Diskon". */
export function DiscountDialog({
  open,
  discount,
  openingKey,
  onClose,
  onSaved,
}: DiscountDialogProps) {
  return (
    <RecordDialog open={open} title={discount ? "Edit Diskon" : "Buat Diskon"} onClose={onClose}>
      {(state) => (
        <DiscountFormBody
          key={openingKey}
          open={open}
          discount={discount}
          {...state}
          onCancel={onClose}
          onSaved={onSaved}
        />
      )}
    </RecordDialog>
  );
}

interface DiscountFormBodyProps extends RecordFormProps {
  open: boolean;
  discount: Discount | null;
}

function DiscountFormBody({
  open,
  discount,
  saving,
  setSaving,
  onCancel,
  onSaved,
}: DiscountFormBodyProps) {
  const { form, set, setForm } = useRecordForm<DiscountForm>(() =>
    discount ? discountFormOf(discount) : NEW_DISCOUNT_FORM,
  );
  useChosenProductName(discount?.type === "individual_item" ? discount.product_id : null, (named) =>
    setForm((previous) =>
      previous.product?.id === named.id ? { ...previous, product: named } : previous,
    ),
  );

  const submit = submitRecord(saving, () => ({
    refusal: discountRefusal(form),
    save: () =>
      discount
        ? updateDiscount(discount.id, discountChanges(discount, form))
        : createDiscount(discountInput(form)),
    failure: SAVE_FAILED,
    setSaving,
    onSaved,
  }));

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <Field label="Nama Diskon">
        <Input
          required
          value={form.name}
          placeholder="Masukkan nama diskon"
          onChange={(event) => set("name", event.target.value)}
        />
      </Field>
      <Field label="Kode Diskon">
        <Input
          required
          value={form.code}
          placeholder="Masukkan kode diskon"
          onChange={(event) => set("code", event.target.value)}
        />
      </Field>
      <Field label="Tipe Diskon">
        <Select
          value={form.type}
          options={TYPE_OPTIONS}
          onValueChange={(value) => set("type", value as DiscountType)}
        />
      </Field>
      {form.type === "individual_item" ? (
        <DiscountProductField
          enabled={open}
          chosen={form.product}
          onChoose={(product) => set("product", product)}
        />
      ) : null}
      <Field label="Persentase Diskon (%)">
        <Input
          type="number"
          inputMode="decimal"
          required
          min={0}
          max={100}
          step="any"
          value={form.percentage ?? ""}
          onChange={(event) =>
            set("percentage", typedPercentage(event.target.value, form.percentage))
          }
        />
      </Field>
      <SaveFooter saving={saving} onCancel={onCancel} />
    </form>
  );
}
