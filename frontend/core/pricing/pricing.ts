// Sale pricing: what the cart shows and what the device stores for a sale follow these rules,
// which are also the service's (the shared cases in testdata/pricing.json hold all three to it).

/** The members of a product (or a variation) that decide what its pieces cost. */
export interface PricedHolder {
  price: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

export interface BundleSplit {
  bundles: number;
  size: number;
  rest: number;
}

/** Whether the holder has a bundle rule: a size and a price, both above 0. */
export function hasBundle(holder: PricedHolder): boolean {
  // A bundle price of 0 means "no bundle", not "free pieces".
  return (holder.bundle_quantity ?? 0) > 0 && (holder.bundle_price ?? 0) > 0;
}

/** How a quantity splits into whole bundles and loose pieces, or null when no bundle applies. */
export function bundleSplit(holder: PricedHolder, quantity: number): BundleSplit | null {
  const size = holder.bundle_quantity ?? 0;
  if (!hasBundle(holder) || quantity < size) return null;
  return { bundles: Math.floor(quantity / size), size, rest: quantity % size };
}

/** Bundled pieces at the bundle price each, the rest at the normal price. */
export function linePrice(holder: PricedHolder, quantity: number): number {
  const split = bundleSplit(holder, quantity);
  if (!split) return quantity * holder.price;
  return split.bundles * split.size * (holder.bundle_price ?? 0) + split.rest * holder.price;
}

/** "Bundle: 2x (3 pcs)" and, with loose pieces, "+ 1 pcs"; null when no bundle applies. */
export function bundleNote(holder: PricedHolder, quantity: number): string | null {
  const split = bundleSplit(holder, quantity);
  if (!split) return null;
  const bundles = `Bundle: ${split.bundles}x (${split.size} pcs)`;
  return split.rest > 0 ? `${bundles} + ${split.rest} pcs` : bundles;
}

// ---- The cart on the screen -------------------------------------------------------------

export interface PricedLine {
  product_id: number;
  quantity: number;
  product: PricedHolder;
}

export interface CodeDiscount {
  type: string;
  percentage: number;
  product_id: number | null;
}

export type DiscountChoice =
  | { mode: "kode"; discount: CodeDiscount | null }
  | { mode: "direct"; kind: "percent" | "amount"; value: number | null };

export function cartSubtotal(lines: readonly PricedLine[]): number {
  return lines.reduce((sum, line) => sum + linePrice(line.product, line.quantity), 0);
}

/** A direct percentage as it counts: never above 100. */
export function cappedPercent(value: number): number {
  return Math.min(100, value);
}

export function discountAmount(lines: readonly PricedLine[], choice: DiscountChoice): number {
  const subtotal = cartSubtotal(lines);
  if (choice.mode === "direct") {
    const value = choice.value ?? 0;
    if (!(value > 0)) return 0;
    return choice.kind === "percent"
      ? (subtotal * cappedPercent(value)) / 100
      : Math.min(value, subtotal);
  }
  const discount = choice.discount;
  if (!discount) return 0;
  if (discount.type === "for_all_item") return (subtotal * discount.percentage) / 100;
  if (discount.type === "individual_item") {
    const matching = cartSubtotal(lines.filter((line) => line.product_id === discount.product_id));
    return (matching * discount.percentage) / 100;
  }
  return 0;
}

export function cartTotal(lines: readonly PricedLine[], choice: DiscountChoice): number {
  return Math.max(0, cartSubtotal(lines) - discountAmount(lines, choice));
}

/** The words before the discount amount, e.g. "Diskon (10%):". */
export function discountLabel(choice: DiscountChoice): string {
  if (choice.mode === "direct") {
    return choice.kind === "percent" ? `Diskon (${cappedPercent(choice.value ?? 0)}%):` : "Diskon:";
  }
  return `Diskon (${choice.discount?.percentage ?? 0}%):`;
}

// ---- A sale priced from catalogue rows (the device's own pricing) -------------------------

export interface CatalogueHolder extends PricedHolder {
  id: number;
  name: string;
  description?: string | null;
  cogs: number;
  stock: number;
}

export interface CatalogueProduct extends CatalogueHolder {
  variations?: CatalogueHolder[];
}

export interface CatalogueDiscount {
  code: string;
  type: string;
  percentage: number;
  product_id: number | null;
}

export interface Catalogue {
  products: readonly CatalogueProduct[];
  discounts: readonly CatalogueDiscount[];
}

export interface PricedSaleItem {
  product_id: number;
  product_variation_id: number | null;
  quantity: number;
  /** Per piece, after an item discount. */
  price: number;
  product_name: string;
  variation_name: string | null;
  variation_description: string | null;
}

export interface StockAfter {
  product_id: number;
  product_variation_id: number | null;
  stock: number;
}

export interface PricedSale {
  total_amount: number;
  profit: number;
  /** The code, "direct:{n}%", "direct:Rp{n}", or null. */
  discount: string | null;
  items: PricedSaleItem[];
  stock_after: StockAfter[];
}

const present = (value: unknown) => value !== undefined && value !== null && value !== "";
const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

function findHolder(product: CatalogueProduct, variationId: unknown): CatalogueHolder {
  const variations = product.variations ?? [];
  if (variationId === undefined || variationId === null) {
    if (variations.length > 0) throw new Error("Pilih variasi produk yang valid.");
    return product;
  }
  const variation = variations.find((candidate) => candidate.id === variationId);
  if (!variation) throw new Error("Pilih variasi produk yang valid.");
  return variation;
}

/**
 * Prices a sale request against catalogue rows. Fails with the text the cashier sees when the
 * sale cannot be made from these rows (unknown product or code, too little stock, bad input).
 */
export function priceSale(catalogue: Catalogue, sale: Record<string, unknown>): PricedSale {
  const items = sale.items;
  if (!Array.isArray(items) || items.length === 0) throw new Error("Keranjang masih kosong.");

  let codeDiscount: CatalogueDiscount | null = null;
  if (present(sale.discount_code)) {
    codeDiscount = catalogue.discounts.find((row) => row.code === sale.discount_code) ?? null;
    if (!codeDiscount) throw new Error("Kode diskon tidak tersedia di perangkat ini.");
  }
  const discountMembers = [sale.discount_code, sale.discount_percent, sale.discount_amount];
  if (discountMembers.filter(present).length > 1) throw new Error("Gunakan satu jenis diskon.");

  const taken = new Map<CatalogueHolder, StockAfter & { taken: number }>();
  const pricedItems: PricedSaleItem[] = [];
  let total = 0;
  let cost = 0;
  for (const item of items as Record<string, unknown>[]) {
    const quantity = item.quantity;
    if (typeof quantity !== "number" || !Number.isInteger(quantity) || quantity < 1) {
      throw new Error("Jumlah barang tidak valid.");
    }
    const product = catalogue.products.find((row) => row.id === item.product_id);
    if (!product) throw new Error("Produk belum tersedia offline. Unduh data saat online.");
    const holder = findHolder(product, item.product_variation_id);
    const variation = holder === product ? null : holder;

    const record = taken.get(holder) ?? {
      product_id: product.id,
      product_variation_id: variation?.id ?? null,
      stock: holder.stock,
      taken: 0,
    };
    if (record.taken + quantity > holder.stock) {
      throw new Error(`Stok lokal ${product.name} tidak cukup.`);
    }
    record.taken += quantity;
    taken.set(holder, record);

    let amount = linePrice(holder, quantity);
    if (codeDiscount?.type === "individual_item" && codeDiscount.product_id === product.id) {
      amount *= 1 - codeDiscount.percentage / 100;
    }
    total += amount;
    cost += holder.cogs * quantity;
    pricedItems.push({
      product_id: product.id,
      product_variation_id: variation?.id ?? null,
      quantity,
      price: amount / quantity,
      product_name: product.name,
      variation_name: variation?.name ?? null,
      variation_description: variation?.description ?? null,
    });
  }

  if (codeDiscount?.type === "for_all_item") total *= 1 - codeDiscount.percentage / 100;

  let label: string | null = codeDiscount ? codeDiscount.code : null;
  if (present(sale.discount_percent)) {
    const percent = sale.discount_percent;
    if (!isFiniteNumber(percent) || percent < 0 || percent > 100) {
      throw new Error("Diskon tidak valid.");
    }
    total *= 1 - percent / 100;
    label = `direct:${percent}%`;
  } else if (present(sale.discount_amount)) {
    const amount = sale.discount_amount;
    if (!isFiniteNumber(amount) || amount < 0) throw new Error("Diskon tidak valid.");
    const subtracted = Math.min(amount, total);
    total -= subtracted;
    label = `direct:Rp${Math.round(subtracted)}`;
  }

  return {
    total_amount: total,
    profit: Math.round(total - cost),
    discount: label,
    items: pricedItems,
    stock_after: [...taken.values()].map(({ taken: count, ...holder }) => ({
      ...holder,
      stock: holder.stock - count,
    })),
  };
}
