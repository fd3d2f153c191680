import { Percent } from "lucide-react";
import type { PaymentMethod } from "../../core/api/transactions";
import { Button } from "../../core/ui/Button";
import { Field } from "../../core/ui/Field";
import { Input } from "../../core/ui/Input";
import { Select } from "../../core/ui/Select";
import { PAYMENT_METHODS, paymentMethodLabel } from "./saleRequest";
import type { Checkout } from "./useCheckout";
import { useLocalMinuteNow } from "./useLocalMinuteNow";

const METHOD_OPTIONS = PAYMENT_METHODS.map(({ value, label }) => ({ value, label }));

interface CheckoutControlsProps {
  checkout: Checkout;
  onOpenDiscount(): void;
}

/** Payment method, transaction time and the discount button, under the cart lines. */
export function CheckoutControls({ checkout, onOpenDiscount }: CheckoutControlsProps) {
  const { transactionTime } = checkout;
  const now = useLocalMinuteNow(transactionTime === "");
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <Field label="Metode Pembayaran">
        <Select
          aria-label={`Metode Pembayaran: ${paymentMethodLabel(checkout.paymentMethod)}`}
          value={checkout.paymentMethod}
          onValueChange={(value) => checkout.setPaymentMethod(value as PaymentMethod)}
          options={METHOD_OPTIONS}
        />
      </Field>
      <Field label="Waktu Transaksi">
        <Input
          type="datetime-local"
          step={60}
          value={transactionTime || now}
          onChange={(event) => checkout.setTransactionTime(event.target.value)}
        />
      </Field>
      <Button variant="outline" className="sm:col-span-2" onClick={onOpenDiscount}>
        <Percent aria-hidden="true" />
        Tambah Diskon
      </Button>
    </div>
  );
}
