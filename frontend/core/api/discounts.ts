import { fixedText, pathSegment, requestJson, requestVoid } from "../http/request";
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

export type DiscountInput = Omit<Discount, "id">;

const BASE = "/discounts";

export function fetchDiscountByCode(code: string, signal?: AbortSignal): Promise<Discount> {
  return requestJson({
    path: `${BASE}/code/${pathSegment(code)}`,
    signal,
    failure: fixedText("Failed to fetch discount by code"),
  });
}

export function createDiscount(discount: DiscountInput): Promise<Discount> {
  return requestJson({
    method: "POST",
    path: BASE,
    body: discount,
    failure: fixedText("Failed to create discount"),
  });
}

export function updateDiscount(id: number, changes: Partial<DiscountInput>): Promise<Discount> {
  return requestJson({
    method: "PATCH",
    path: `${BASE}/${pathSegment(id)}`,
    body: changes,
    failure: fixedText("Failed to update discount"),
  });
}

export function deleteDiscount(id: number): Promise<void> {
  return requestVoid({
    method: "DELETE",
    path: `${BASE}/${pathSegment(id)}`,
    failure: fixedText("Failed to delete discount"),
  });
}

export function fetchDiscountsPage(query: PageQuery = {}): Promise<PageResult<Discount>> {
  return fetchPage(BASE, query);
}
