import type { Product } from "../../../core/api/products";
import type { Transaction, TransactionItem } from "../../../core/api/transactions";

// The cart of a corrected sale. A line's available stock is the holder's current stock plus the
// pieces this sale already holds of it, since those come back when the sale changes.

export interface CorrectionLine {
  productId: number;
  variationId: number | null;
  quantity: number;
  name: string;
  price: number;
  /** The product's (or variation's) current stock. */
  stock: number;
}

export const lineKey = (productId: number, variationId: number | null): string =>
  `${productId}:${variationId ?? ""}`;

export type Recorded = Record<string, number>;

export const availableStock = (
  line: Pick<CorrectionLine, "productId" | "variationId" | "stock">,
  recorded: Recorded,
): number => line.stock + (recorded[lineKey(line.productId, line.variationId)] ?? 0);

interface Holder {
  name: string;
  price: number;
  stock: number;
}

function variationHolder(product: Product, variationId: number): Holder | null {
  const variation = product.variations?.find((candidate) => candidate.id === variationId);
  if (!variation) return null;
  return {
    name: `${product.name} (${variation.name})`,
    price: Number(variation.price ?? product.price),
    stock: Number(variation.stock ?? 0),
  };
}

function lineOf(item: TransactionItem, product: Product | undefined): CorrectionLine {
  const base = {
    productId: item.product_id,
    variationId: item.product_variation_id,
    quantity: item.quantity,
  };
  const fromVariation =
    product && item.product_variation_id !== null
      ? variationHolder(product, item.product_variation_id)
      : null;
  if (fromVariation) return { ...base, ...fromVariation };
  if (product) {
    return {
      ...base,
      name: item.product_name || product.name,
      price: product.price,
      stock: product.stock,
    };
  }
  const name = item.variation_name
    ? `${item.product_name} (${item.variation_name})`
    : item.product_name;
  return { ...base, name, price: item.price, stock: 0 };
}

/** The sale's items as cart lines, and the pieces it holds per line key. */
export function linesOfSale(
  sale: Transaction,
  products: ReadonlyMap<number, Product>,
): { lines: CorrectionLine[]; recorded: Recorded } {
  const recorded: Recorded = {};
  const lines = (sale.items ?? []).map((item) => {
    const key = lineKey(item.product_id, item.product_variation_id);
    recorded[key] = (recorded[key] ?? 0) + item.quantity;
    return lineOf(item, products.get(item.product_id));
  });
  return { lines, recorded };
}

export const stockAlert = (available: number) => `Insufficient stock. Available: ${available}`;

/** Adds `quantity` of a product without variation; an alert text when the stock cannot hold it. */
export function addProduct(
  lines: CorrectionLine[],
  product: Product,
  quantity: number,
  recorded: Recorded,
): CorrectionLine[] | string {
  const line: CorrectionLine = {
    productId: product.id,
    variationId: null,
    quantity,
    name: product.name,
    price: product.price,
    stock: product.stock,
  };
  const available = availableStock(line, recorded);
  const index = lines.findIndex((l) => l.productId === product.id && l.variationId === null);
  const wanted = quantity + (index >= 0 ? (lines[index]?.quantity ?? 0) : 0);
  if (wanted > available) return stockAlert(available);
  if (index < 0) return [...lines, line];
  return lines.map((l, i) => (i === index ? { ...l, quantity: wanted } : l));
}
