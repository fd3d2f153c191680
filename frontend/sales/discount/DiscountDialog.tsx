import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { CurrencyInput } from "../../core/ui/CurrencyInput";
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
} from "../../core/ui/Dialog";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Spinner } from "../../core/ui/Spinner";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../core/ui/Tabs";
import type { DirectKind, DiscountControls, DiscountMode } from "./useDiscountState";

interface DiscountDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  discount: DiscountControls;
  subtotal: number;
  amount: number;
  /** A word from the checkout (the code still needs checking), shown on top. */
  notice: string;
}

/** Percent typed as text: anything that is not a number counts as nothing (0). */
function readPercent(text: string): number | null {
  const value = Number(text);
  return text.trim() !== "" && Number.isFinite(value) ? value : null;
}

/** "Atur Diskon": a discount code, or a direct percent or amount. */
export function DiscountDialog({
  open,
  onOpenChange,
  discount,
  subtotal,
  amount,
  notice,
}: DiscountDialogProps) {
  const { state } = discount;
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent closeLabel="Tutup" aria-describedby={undefined}>
        <DialogHeader>
          <DialogTitle>Atur Diskon</DialogTitle>
        </DialogHeader>
        {notice ? (
          <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
            {notice}
          </p>
        ) : null}
        <Tabs value={state.mode} onValueChange={(mode) => discount.setMode(mode as DiscountMode)}>
          <TabsList aria-label="Jenis diskon">
            <TabsTrigger value="kode">Kode</TabsTrigger>
            <TabsTrigger value="direct">Direct</TabsTrigger>
          </TabsList>
          <TabsContent value="kode" className="flex flex-col gap-2">
            <Field label="Kode Diskon">
              <Input
                placeholder="Kode diskon"
                value={state.codeText}
                disabled={state.checking}
                onChange={(event) => discount.setCodeText(event.target.value)}
              />
            </Field>
            {state.checking ? <Spinner size="sm" label="Memeriksa kode diskon" /> : null}
            {state.codeError ? (
              <p className="text-sm font-medium text-danger">{state.codeError}</p>
            ) : state.validated ? (
              <p className="text-sm font-medium text-success">
                {`Diskon ${state.validated.percentage}% diterapkan`}
                {state.validated.type === "individual_item" ? " untuk item tertentu" : ""}
              </p>
            ) : null}
          </TabsContent>
          <TabsContent value="direct" className="flex flex-col gap-3">
            <Tabs
              value={state.directKind}
              onValueChange={(kind) => discount.setDirectKind(kind as DirectKind)}
            >
              <TabsList>
                <TabsTrigger value="percent">Persen (%)</TabsTrigger>
                <TabsTrigger value="amount">Nominal (Rp)</TabsTrigger>
              </TabsList>
            </Tabs>
            {state.directKind === "percent" ? (
              <Field label="Diskon (%)">
                <Input
                  type="number"
                  inputMode="decimal"
                  min={0}
                  max={100}
                  step="any"
                  value={state.directValue ?? ""}
                  onChange={(event) => discount.setDirectValue(readPercent(event.target.value))}
                />
              </Field>
            ) : (
              <Field label="Diskon (Rp)">
                <CurrencyInput
                  value={state.directValue}
                  max={subtotal}
                  onValueChange={discount.setDirectValue}
                />
              </Field>
            )}
            {amount > 0 ? (
              <p className="text-sm font-semibold">{`Potongan ${formatRupiah(amount)}`}</p>
            ) : null}
          </TabsContent>
        </Tabs>
        <DialogFooter>
          {amount > 0 ? (
            <Button variant="outline" onClick={discount.reset}>
              Hapus Diskon
            </Button>
          ) : null}
          <Button onClick={() => onOpenChange(false)}>Selesai</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
