import { useEffect, useState } from "react";
import { fetchProduct, type Product } from "../../../core/api/products";
import { fetchTransaction, type Transaction } from "../../../core/api/transactions";
import { toLocalMinute } from "../../../core/format/localMinute";
import { DETAIL_FAILED } from "../useSaleDetail";
import { readDiscountText, type DiscountChoice } from "./correctionDiscount";
import { linesOfSale, type CorrectionLine, type Recorded } from "./correctionLines";

export interface LoadedSale {
  sale: Transaction;
  lines: CorrectionLine[];
  recorded: Recorded;
  discount: DiscountChoice;
  paymentMethod: string;
  /** The sale's time as local minutes. */
  time: string;
}

export type CorrectionLoad =
  | { key: string; status: "loading" }
  | { key: string; status: "failed"; error: string }
  | { key: string; status: "ready"; loaded: LoadedSale };

/** Reads the sale and each of its products; aborted when the dialog closes or changes sale. */
export function useCorrectionLoad(key: string, saleId: number | null): CorrectionLoad {
  const [load, setLoad] = useState<CorrectionLoad>({ key, status: "loading" });
  useEffect(() => {
    if (saleId === null) return;
    const controller = new AbortController();
    const { signal } = controller;
    setLoad({ key, status: "loading" });
    (async () => {
      const sale = await fetchTransaction(saleId, signal);
      const ids = [...new Set((sale.items ?? []).map((item) => item.product_id))];
      const products = await Promise.all(ids.map((id) => fetchProduct(id, signal)));
      const byId = new Map<number, Product>(products.map((product) => [product.id, product]));
      return {
        sale,
        ...linesOfSale(sale, byId),
        discount: readDiscountText(sale.discount),
        paymentMethod: sale.payment_method ?? "",
        time: toLocalMinute(new Date(sale.created_at)),
      };
    })().then(
      (loaded) => {
        if (!signal.aborted) setLoad({ key, status: "ready", loaded });
      },
      () => {
        if (!signal.aborted) setLoad({ key, status: "failed", error: DETAIL_FAILED });
      },
    );
    return () => controller.abort();
  }, [key, saleId]);
  return load.key === key ? load : { key, status: "loading" };
}
