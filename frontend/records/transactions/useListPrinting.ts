import { useCallback, useEffect, useRef, useState } from "react";
import { fetchTransaction, type Transaction } from "../../core/api/transactions";
import { useOrganization } from "../../core/organization/OrganizationProvider";
import { printReceipt } from "../../printing/printReceipt";
import { readReceiptDesign } from "../../printing/receipt/receiptDesign";

export const PRINT_FAILED = "Struk belum dapat dicetak. Silakan coba lagi.";

export const failureText = (failure: unknown, fallback: string): string =>
  failure instanceof Error && failure.message ? failure.message : fallback;

interface PrintState {
  key: string;
  printingId: number | null;
  error: string;
}

/**
 * Printing sales from the list: a new print aborts the one before, only one sale is marked as
 * printing, and nothing of another store's print is ever shown.
 */
export function useListPrinting() {
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const key = `${currentOrganization?.id ?? ""}:${organizationChangeKey}`;
  const [state, setState] = useState<PrintState>({ key, printingId: null, error: "" });
  const running = useRef<AbortController | null>(null);
  const keyRef = useRef(key);
  useEffect(() => {
    keyRef.current = key;
    return () => running.current?.abort();
  }, [key]);

  const store = currentOrganization;
  const print = useCallback(
    async (sale: Transaction) => {
      running.current?.abort();
      const controller = new AbortController();
      running.current = controller;
      const startedFor = key;
      const isCurrent = () =>
        running.current === controller &&
        !controller.signal.aborted &&
        keyRef.current === startedFor;
      setState({ key: startedFor, printingId: sale.id, error: "" });
      try {
        const full = await fetchTransaction(sale.id, controller.signal);
        if (!isCurrent()) return;
        await printReceipt(full, store?.name ?? "", readReceiptDesign(store?.metadata), isCurrent);
      } catch (failure) {
        if (isCurrent()) setState((now) => ({ ...now, error: failureText(failure, PRINT_FAILED) }));
      } finally {
        if (running.current === controller) {
          running.current = null;
          setState((now) => ({ ...now, printingId: null }));
        }
      }
    },
    [key, store],
  );

  const dismiss = useCallback(() => setState((now) => ({ ...now, error: "" })), []);
  const shown = state.key === key ? state : { printingId: null, error: "" };
  return { printingId: shown.printingId, printError: shown.error, print, dismiss };
}
