import { fixedText, pathSegment, requestJson } from "../http/request";
import { recordWrites } from "./recordWrites";
import { fetchPage, type PageQuery, type PageResult } from "./page";

export type DiscountType = "individual_item" | "for_all_item";

export interface Discount {
  id: number;
  name: string;
  code: string;
  type: DiscountType;
  percentage: number;
  product_id: number | null;
}

/** A whole-cart discount is sent without `product_id`. */
export type DiscountInput = Omit<Discount, "id" | "product_id"> & { product_id?: number | null };

const BASE = "/discounts";

export function fetchDiscountByCode(code: string, signal?: AbortSignal): Promise<Discount> {
  return requestJson({
    path: `${BASE}/code/${pathSegment(code)}`,
    signal,
    failure: fixedText("Failed to fetch discount by code"),
  });
}

const writes = recordWrites<DiscountInput, Discount>(BASE, {
  create: fixedText("Failed to create discount"),
  update: fixedText("Failed to update discount"),
  remove: fixedText("Failed to delete discount"),
});

export const createDiscount = writes.create;
export const updateDiscount = writes.update;
export const deleteDiscount = writes.remove;

export function fetchDiscountsPage(query: PageQuery = {}): Promise<PageResult<Discount>> {
  return fetchPage(BASE, query);
}
