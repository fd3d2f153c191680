import type { Product } from "../../core/api/products";

/** One product in the cart; `product` is the catalogue row as it was when first added. */
export interface CartLine {
  product_id: number;
  product: Product;
  quantity: number;
}

// The cart's operations as pure functions of the lines: quantities stay whole numbers from 1
// up to the stock the line was created with, and lines keep the order of first addition.

export function addLine(lines: CartLine[], product: Product): CartLine[] {
  if (!(product.stock > 0)) return lines;
  const existing = lines.find((line) => line.product_id === product.id);
  if (!existing) return [...lines, { product_id: product.id, product, quantity: 1 }];
  if (existing.quantity >= existing.product.stock) return lines;
  return lines.map((line) => (line === existing ? { ...line, quantity: line.quantity + 1 } : line));
}

export function setLineQuantity(
  lines: CartLine[],
  productId: number,
  quantity: number,
): CartLine[] {
  const existing = lines.find((line) => line.product_id === productId);
  if (!existing) return lines;
  if (quantity <= 0) return lines.filter((line) => line !== existing);
  if (quantity > existing.product.stock || !Number.isInteger(quantity)) return lines;
  return lines.map((line) => (line === existing ? { ...line, quantity } : line));
}

export function changeLineQuantity(
  lines: CartLine[],
  productId: number,
  change: number,
): CartLine[] {
  const existing = lines.find((line) => line.product_id === productId);
  if (!existing) return lines;
  return setLineQuantity(lines, productId, existing.quantity + change);
}

export function removeLine(lines: CartLine[], productId: number): CartLine[] {
  return lines.filter((line) => line.product_id !== productId);
}
