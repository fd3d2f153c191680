import { formatRupiah } from "../../core/format/money";
import { Button } from "../../core/ui/Button";
import { discountLabel, type DiscountChoice } from "../../core/pricing/pricing";
import type { Checkout } from "./useCheckout";

interface CheckoutSummaryProps {
  checkout: Checkout;
  subtotal: number;
  discount: DiscountChoice;
  discountAmount: number;
  total: number;
  cartEmpty: boolean;
}

/** Subtotal, discount and total, the error line, "Cancel" and "Proses Pembayaran". */
export function CheckoutSummary({
  checkout,
  subtotal,
  discount,
  discountAmount,
  total,
  cartEmpty,
}: CheckoutSummaryProps) {
  return (
    <div className="flex flex-col gap-2 border-t pt-3">
      <div className="flex justify-between text-sm">
        <span>Subtotal:</span>
        <span className="tabular-nums" data-testid="cart-subtotal">
          {formatRupiah(subtotal)}
        </span>
      </div>
      {discountAmount > 0 ? (
        <div className="flex justify-between text-sm text-success">
          <span>{discountLabel(discount)}</span>
          <span className="tabular-nums">{`-${formatRupiah(discountAmount)}`}</span>
        </div>
      ) : null}
      <div className="flex justify-between text-lg font-extrabold">
        <span>Total:</span>
        <span className="tabular-nums" data-testid="cart-total">
          {formatRupiah(total)}
        </span>
      </div>
      {checkout.error ? (
        <p role="alert" className="rounded-md bg-danger/10 px-3 py-2 text-sm text-danger">
          {checkout.error}
        </p>
      ) : null}
      <div className="grid grid-cols-2 gap-2">
        <Button variant="outline" onClick={checkout.cancel}>
          Cancel
        </Button>
        <Button disabled={cartEmpty || checkout.submitting} onClick={() => void checkout.submit()}>
          {checkout.submitting ? "Memproses..." : "Proses Pembayaran"}
        </Button>
      </div>
    </div>
  );
}
