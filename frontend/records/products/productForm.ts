import type { Product, ProductInput } from "../../core/api/products";

/** The product dialog's fields; a number is null while its field is empty. */
export interface ProductForm {
  name: string;
  price: number | null;
  cogs: number | null;
  description: string;
  stock: number | null;
  bundleQuantity: number | null;
  bundlePrice: number | null;
  stockReason: string;
}

export const REQUIRED_FIELDS_MISSING = "Harap isi semua field yang wajib";
export const STOCK_REASON_TOO_SHORT = "Isi alasan penyesuaian stok minimal 5 karakter.";
export const MIN_STOCK_REASON = 5;

// A bundle price of 0 means "no bundle" everywhere prices are worked out, so it is a safe start.
export const EMPTY_PRODUCT_FORM: ProductForm = {
  name: "",
  price: null,
  cogs: null,
  description: "",
  stock: null,
  bundleQuantity: 1,
  bundlePrice: 0,
  stockReason: "",
};

export function formFromProduct(product: Product): CompleteForm {
  return {
    name: product.name,
    price: product.price,
    cogs: product.cogs ?? 0,
    description: product.description ?? "",
    stock: product.stock,
    bundleQuantity: product.bundle_quantity ?? 1,
    bundlePrice: product.bundle_price ?? 0,
    stockReason: "",
  };
}

/** A form that passed `missingRequired`: every required number holds a value. */
export type CompleteForm = ProductForm & {
  price: number;
  cogs: number;
  stock: number;
  bundleQuantity: number;
  bundlePrice: number;
};

/** Whether a required field is empty; a bundle size below 1 counts as not filled in. */
export function isComplete(form: ProductForm): form is CompleteForm {
  return (
    form.name.trim() !== "" &&
    form.price !== null &&
    form.cogs !== null &&
    form.stock !== null &&
    form.bundleQuantity !== null &&
    form.bundleQuantity >= 1 &&
    form.bundlePrice !== null
  );
}

function descriptionValue(text: string): string | null {
  return text.trim() === "" ? null : text;
}

/** The seven members a new product is created with; the stock entered is its opening stock. */
export function productInput(form: CompleteForm): ProductInput {
  return {
    name: form.name.trim(),
    price: form.price,
    cogs: form.cogs,
    description: descriptionValue(form.description),
    stock: form.stock,
    bundle_quantity: form.bundleQuantity,
    bundle_price: form.bundlePrice,
  };
}

/**
 * The members of an existing product that the form changes. Both bundle members travel
 * together, since one means nothing without the other. The stock is not among them: it
 * changes only through a stock correction with its reason.
 */
export function productChanges(product: Product, form: CompleteForm): Partial<ProductInput> {
  const stored = productInput(formFromProduct(product));
  const entered = productInput(form);
  const changes: Partial<ProductInput> = {};
  if (entered.name !== stored.name) changes.name = entered.name;
  if (entered.price !== stored.price) changes.price = entered.price;
  if (entered.cogs !== stored.cogs) changes.cogs = entered.cogs;
  if (entered.description !== stored.description) changes.description = entered.description;
  if (
    entered.bundle_quantity !== stored.bundle_quantity ||
    entered.bundle_price !== stored.bundle_price
  ) {
    changes.bundle_quantity = entered.bundle_quantity;
    changes.bundle_price = entered.bundle_price;
  }
  return changes;
}

/** The refusal when the stock changes without a reason of at least five characters. */
export function stockReasonProblem(product: Product, form: CompleteForm): string | null {
  if (form.stock === product.stock) return null;
  return form.stockReason.trim().length < MIN_STOCK_REASON ? STOCK_REASON_TOO_SHORT : null;
}
