import type { Discount, DiscountInput, DiscountType } from "../../core/api/discounts";

export const REQUIRED_FIELDS_MISSING = "Harap isi semua field yang wajib";
export const PRODUCT_MISSING = "Harap pilih produk untuk diskon individual";
export const SAVE_FAILED = "Gagal menyimpan diskon";

export const DISCOUNT_TYPES: readonly { value: DiscountType; label: string; badge: string }[] = [
  { value: "individual_item", label: "Diskon Per Item", badge: "Per Item" },
  { value: "for_all_item", label: "Diskon Semua Item", badge: "Semua Item" },
];

export function discountTypeBadge(type: string): string {
  return DISCOUNT_TYPES.find((option) => option.value === type)?.badge ?? type;
}

export interface ChosenProduct {
  id: number;
  name: string;
}

export interface DiscountForm {
  name: string;
  code: string;
  type: DiscountType;
  percentage: number | null;
  /** The product of a per-item discount, with the name it is shown by. */
  product: ChosenProduct | null;
}

export const NEW_DISCOUNT_FORM: DiscountForm = {
  name: "",
  code: "",
  type: "individual_item",
  percentage: 0,
  product: null,
};

/** How a product is shown until its name has been read. */
export const productPlaceholder = (id: number): ChosenProduct => ({ id, name: `Produk #${id}` });

export function discountFormOf(discount: Discount): DiscountForm {
  return {
    name: discount.name,
    code: discount.code,
    type: discount.type,
    percentage: discount.percentage,
    product: discount.product_id === null ? null : productPlaceholder(discount.product_id),
  };
}

/**
 * What the percentage field holds after typing `text`: empty is no value, and a number below 0
 * or above 100 is not taken (the field keeps what it had).
 */
export function typedPercentage(text: string, previous: number | null): number | null {
  if (text.trim() === "") return null;
  const value = Number(text.replace(",", "."));
  return Number.isFinite(value) && value >= 0 && value <= 100 ? value : previous;
}

/** The alert that refuses the form, or "" when it can be saved. */
export function discountRefusal(form: DiscountForm): string {
  if (!form.name.trim() || !form.code.trim() || form.percentage === null) {
    return REQUIRED_FIELDS_MISSING;
  }
  if (form.type === "individual_item" && !form.product) return PRODUCT_MISSING;
  return "";
}

/** The record a form creates; only a per-item discount names a product. */
export function discountInput(form: DiscountForm): DiscountInput {
  const input: DiscountInput = {
    name: form.name.trim(),
    code: form.code.trim(),
    type: form.type,
    percentage: form.percentage ?? 0,
  };
  return form.type === "individual_item"
    ? { ...input, product_id: form.product?.id ?? null }
    : input;
}

/** Only the members the form changes, each compared with the stored discount. */
export function discountChanges(stored: Discount, form: DiscountForm): Partial<DiscountInput> {
  const entered = discountInput(form);
  const productId = entered.product_id ?? null;
  const changes: Partial<DiscountInput> = {};
  if (entered.name !== stored.name) changes.name = entered.name;
  if (entered.code !== stored.code) changes.code = entered.code;
  if (entered.type !== stored.type) changes.type = entered.type;
  if (entered.percentage !== stored.percentage) changes.percentage = entered.percentage;
  if (form.type === "individual_item" && productId !== stored.product_id) {
    changes.product_id = productId;
  }
  return changes;
}
