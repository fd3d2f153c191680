import type { PaymentMethod } from "../../core/api/transactions";
import {
  cappedPercent,
  cartSubtotal,
  discountAmount,
  type DiscountChoice,
} from "../../core/pricing/pricing";
import type { CartLine } from "../cart/cartLines";
import { localMinuteToIso } from "../../core/format/localMinute";

export const PAYMENT_METHODS: readonly { value: PaymentMethod; label: string }[] = [
  { value: "cash", label: "Cash" },
  { value: "qris", label: "QRIS" },
  { value: "transfer_bank", label: "Transfer Bank" },
  { value: "kredit", label: "Kredit" },
];

/** The label of a payment method, or the raw value for one this screen does not know. */
export function paymentMethodLabel(value: string | null | undefined): string {
  return PAYMENT_METHODS.find((method) => method.value === value)?.label ?? value ?? "";
}

export interface SaleInput {
  lines: CartLine[];
  paymentMethod: PaymentMethod;
  /** The discount as it counts for the price; `codeText` is what was typed in mode "kode". */
  discount: DiscountChoice;
  codeText: string;
  /** The field's local "YYYY-MM-DDTHH:mm", or "" for "now". */
  transactionTime: string;
}

/** The sale request without its idempotency key; prices stay with the service. */
export function buildSaleRequest(input: SaleInput): Record<string, unknown> {
  const sale: Record<string, unknown> = {
    items: input.lines.map((line) => ({ product_id: line.product_id, quantity: line.quantity })),
    payment_method: input.paymentMethod,
  };
  const { discount } = input;
  const hasAmount = discountAmount(input.lines, discount) > 0;
  if (discount.mode === "kode") {
    const code = input.codeText.trim();
    if (code) sale.discount_code = code;
  } else if (hasAmount && discount.kind === "percent") {
    sale.discount_percent = cappedPercent(discount.value ?? 0);
  } else if (hasAmount) {
    sale.discount_amount = Math.min(discount.value ?? 0, cartSubtotal(input.lines));
  }
  if (input.transactionTime) sale.created_at = localMinuteToIso(input.transactionTime);
  return sale;
}

/** The last sale body sent (as JSON text) and the key it went with. */
export interface IdempotencyMemo {
  body: string;
  key: string;
}

/**
 * The key for a body: the memo's key while the body is the one it remembers, so a retry of
 * the same cart is recognised as a repeat; otherwise a fresh key for the new content.
 */
export function rememberKey(
  memo: IdempotencyMemo | null,
  body: string,
  newKey: () => string,
): IdempotencyMemo {
  return memo && memo.body === body ? memo : { body, key: newKey() };
}
