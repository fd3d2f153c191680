import { useEffect, useRef, useState } from "react";
import {
  createTransaction,
  type PaymentMethod,
  type Transaction,
} from "../../core/api/transactions";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { useCart } from "../cart/CartProvider";
import type { DiscountControls } from "../discount/useDiscountState";
import { buildSaleRequest, rememberKey, type IdempotencyMemo } from "./saleRequest";

export const CHECK_CODE_FIRST = "Periksa kode diskon sebelum memproses pembayaran.";
export const SALE_NOT_SAVED = "Pembayaran belum berhasil disimpan. Silakan coba kembali.";

interface CheckoutOptions {
  discount: DiscountControls;
  openDiscountDialog(): void;
  /** Runs after a sale of the store still shown (close the cart sheet, reload products). */
  onSold(): void;
}

export interface Checkout {
  paymentMethod: PaymentMethod;
  setPaymentMethod(method: PaymentMethod): void;
  transactionTime: string;
  setTransactionTime(time: string): void;
  submitting: boolean;
  error: string;
  lastSale: Transaction | null;
  dismissSale(): void;
  /** Whether the store the last sale was made in is still the active one. */
  isSaleStoreCurrent(): boolean;
  submit(): Promise<void>;
  cancel(): void;
}

/** Submitting the cart as one sale, at most once per cart content. */
export function useCheckout({ discount, openDiscountDialog, onSold }: CheckoutOptions): Checkout {
  const { cart, clearCart } = useCart();
  const { currentOrganization } = useOrganization();
  const storeId = currentOrganization?.id ?? null;
  const [paymentMethod, setPaymentMethod] = useState<PaymentMethod>("cash");
  const [transactionTime, setTransactionTime] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState("");
  const [lastSale, setLastSale] = useState<Transaction | null>(null);

  // Set synchronously: a second press in the same tick must not send a second request.
  const running = useRef(false);
  const memo = useRef<IdempotencyMemo | null>(null);
  const shownStore = useRef(storeId);
  const saleStore = useRef(storeId);
  useEffect(() => {
    shownStore.current = storeId;
    setLastSale(null);
  }, [storeId]);

  const resetForm = () => {
    clearCart();
    discount.reset();
    setTransactionTime("");
    setPaymentMethod("cash");
  };

  const submit = async () => {
    if (cart.length === 0 || running.current) return;
    if (discount.codeUnconfirmed) {
      setError(CHECK_CODE_FIRST);
      openDiscountDialog();
      return;
    }
    running.current = true;
    setError("");
    setSubmitting(true);
    const pressedFor = shownStore.current;
    try {
      const sale = buildSaleRequest({
        lines: cart,
        paymentMethod,
        discount: discount.choice,
        codeText: discount.state.codeText,
        transactionTime,
      });
      memo.current = rememberKey(memo.current, JSON.stringify(sale), () => crypto.randomUUID());
      const result = await createTransaction({ ...sale, idempotency_key: memo.current.key });
      memo.current = null;
      if (shownStore.current !== pressedFor) return;
      resetForm();
      saleStore.current = pressedFor;
      setLastSale(result);
      onSold();
    } catch (failure) {
      setError(failure instanceof Error && failure.message ? failure.message : SALE_NOT_SAVED);
    } finally {
      running.current = false;
      setSubmitting(false);
    }
  };

  return {
    paymentMethod,
    setPaymentMethod,
    transactionTime,
    setTransactionTime,
    submitting,
    error,
    lastSale,
    dismissSale: () => setLastSale(null),
    isSaleStoreCurrent: () => shownStore.current === saleStore.current,
    submit,
    cancel: resetForm,
  };
}
