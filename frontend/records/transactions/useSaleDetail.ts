import { useCallback, useEffect, useRef, useState } from "react";
import { fetchDiscountByCode, type Discount } from "../../core/api/discounts";
import { fetchTransaction, voidTransaction, type Transaction } from "../../core/api/transactions";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { printReceipt } from "../../printing/printReceipt";
import { readReceiptDesign } from "../../printing/receipt/receiptDesign";
import { isDiscountCode } from "./discountAmount";
import { failureText, PRINT_FAILED } from "./useListPrinting";

export const DETAIL_FAILED = "Detail transaksi belum dapat dimuat. Silakan coba lagi.";
const VOID_FAILED = "Gagal membatalkan transaksi";

interface DetailState {
  key: string;
  sale: Transaction | null;
  loadError: string;
  discount: Discount | null;
  discountLoading: boolean;
  voiding: boolean;
  voidError: string;
  printing: boolean;
  printError: string;
}

const empty = (key: string): DetailState => ({
  key,
  sale: null,
  loadError: "",
  discount: null,
  discountLoading: false,
  voiding: false,
  voidError: "",
  printing: false,
  printError: "",
});

/**
 * The sale shown in the detail dialog, keyed by store, store change, open flag and number:
 * whatever arrives for an older key (a late read, a discount, a void, a print) is dropped.
 */
export function useSaleDetail(saleId: number | null, onChanged: () => void) {
  const { currentOrganization: store, organizationChangeKey } = useOrganization();
  const open = saleId !== null;
  const key = `${store?.id ?? ""}:${organizationChangeKey}:${open}:${saleId ?? ""}`;
  const [state, setState] = useState<DetailState>(() => empty(key));
  const [reads, setReads] = useState(0);
  const keyRef = useRef(key);
  useEffect(() => {
    keyRef.current = key;
  }, [key]);

  const update = useCallback((forKey: string, change: Partial<DetailState>) => {
    setState((now) => (now.key === forKey ? { ...now, ...change } : now));
  }, []);

  useEffect(() => {
    setState(empty(key));
    if (saleId === null) return;
    const controller = new AbortController();
    fetchTransaction(saleId, controller.signal).then(
      (sale) => {
        if (!controller.signal.aborted) update(key, { sale });
      },
      () => {
        if (!controller.signal.aborted) update(key, { loadError: DETAIL_FAILED });
      },
    );
    return () => controller.abort();
  }, [key, saleId, reads, update]);

  const code = isDiscountCode(state.sale?.discount) ? state.sale?.discount : undefined;
  useEffect(() => {
    if (!code) return;
    const controller = new AbortController();
    update(key, { discount: null, discountLoading: true });
    fetchDiscountByCode(code, controller.signal).then(
      (discount) => {
        if (!controller.signal.aborted) update(key, { discount, discountLoading: false });
      },
      () => {
        if (!controller.signal.aborted) update(key, { discountLoading: false });
      },
    );
    return () => controller.abort();
  }, [key, code, update]);

  const voidSale = async (reason: string) => {
    const sale = state.sale;
    if (!sale || state.voiding) return;
    const forKey = key;
    update(forKey, { voiding: true, voidError: "" });
    try {
      await voidTransaction(sale.id, reason.trim());
      onChanged();
      const fresh = await fetchTransaction(sale.id);
      update(forKey, { sale: fresh, voiding: false });
    } catch (failure) {
      update(forKey, { voiding: false, voidError: failureText(failure, VOID_FAILED) });
    }
  };

  const print = async () => {
    const sale = state.sale;
    if (!sale || state.printing) return;
    const forKey = key;
    update(forKey, { printing: true, printError: "" });
    try {
      await printReceipt(
        sale,
        store?.name ?? "",
        readReceiptDesign(store?.metadata),
        () => keyRef.current === forKey,
      );
      update(forKey, { printing: false });
    } catch (failure) {
      update(forKey, { printing: false, printError: failureText(failure, PRINT_FAILED) });
    }
  };

  const shown = state.key === key ? state : empty(key);
  return {
    ...shown,
    loading: open && !shown.sale && !shown.loadError,
    retry: () => setReads((count) => count + 1),
    voidSale,
    print,
  };
}
