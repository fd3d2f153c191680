import { createExpense, updateExpense, type Expense } from "../../core/api/expenses";
import { CurrencyInput } from "../../core/ui/CurrencyInput";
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
  EXPENSE_CATEGORIES,
  EXPENSE_PAYMENT_METHODS,
  expenseChanges,
  expenseFormOf,
  expenseInput,
  expenseRefusal,
  newExpenseForm,
  SAVE_FAILED,
  unlistedChoice,
  type ExpenseForm,
} from "./expenseForm";

interface ExpenseDialogProps {
  open: boolean;
  /** The expense being edited, or null for a new one. */
  expense: Expense | null;
  openingKey: number;
  onClose: () => void;
  onSaved: () => void;
}

/** "Buat Pengeluaran" / "Edit Pengeluaran". */
export function ExpenseDialog({ open, expense, openingKey, onClose, onSaved }: ExpenseDialogProps) {
  return (
    <RecordDialog
      open={open}
      title={expense ? "Edit Pengeluaran" : "Buat Pengeluaran"}
      onClose={onClose}
    >
      {(state) => (
        <ExpenseFormBody
          key={openingKey}
          expense={expense}
          {...state}
          onCancel={onClose}
          onSaved={onSaved}
        />
      )}
    </RecordDialog>
  );
}

const leftListHint = (stored: string) =>
  `Tersimpan "${stored}", yang tidak ada lagi di daftar. Pilih salah satu dari daftar.`;

interface ExpenseFormBodyProps extends RecordFormProps {
  expense: Expense | null;
}

function ExpenseFormBody({ expense, saving, setSaving, onCancel, onSaved }: ExpenseFormBodyProps) {
  const { form, set } = useRecordForm<ExpenseForm>(() =>
    expense ? expenseFormOf(expense) : newExpenseForm(),
  );

  const oldCategory = unlistedChoice(expense?.category, EXPENSE_CATEGORIES);
  const oldMethod = unlistedChoice(expense?.payment_method, EXPENSE_PAYMENT_METHODS);

  const submit = submitRecord(saving, () => ({
    refusal: expenseRefusal(form),
    save: () =>
      expense
        ? updateExpense(expense.id, expenseChanges(expense, form))
        : createExpense(expenseInput(form)),
    failure: SAVE_FAILED,
    setSaving,
    onSaved,
  }));

  return (
    <form className="flex flex-col gap-4" onSubmit={submit} noValidate>
      <Field label="Jumlah">
        <CurrencyInput required value={form.amount} onValueChange={(v) => set("amount", v)} />
      </Field>
      <Field label="Deskripsi">
        <Input
          required
          value={form.description}
          placeholder="Masukkan deskripsi pengeluaran"
          onChange={(event) => set("description", event.target.value)}
        />
      </Field>
      <Field label="Tanggal">
        <Input
          type="date"
          required
          value={form.date}
          onChange={(event) => set("date", event.target.value)}
        />
      </Field>
      <Field label="Kategori" hint={oldCategory ? leftListHint(oldCategory) : undefined}>
        <Select
          value={form.category}
          placeholder="Pilih kategori"
          options={EXPENSE_CATEGORIES}
          onValueChange={(value) => set("category", value)}
        />
      </Field>
      <Field label="Metode Pembayaran" hint={oldMethod ? leftListHint(oldMethod) : undefined}>
        <Select
          value={form.paymentMethod}
          placeholder="Pilih metode pembayaran"
          options={EXPENSE_PAYMENT_METHODS}
          onValueChange={(value) => set("paymentMethod", value)}
        />
      </Field>
      <SaveFooter saving={saving} onCancel={onCancel} />
    </form>
  );
}
