// The members of a sale that a receipt shows; a full transaction record satisfies it.

export interface ReceiptSaleItem {
  product_name?: string | null;
  quantity: number;
  price: number;
}

export interface ReceiptSale {
  id: number;
  created_at?: string | null;
  payment_method?: string | null;
  total_amount?: number | null;
  items?: ReceiptSaleItem[] | null;
}

export const ITEM_NAME_FALLBACK = "Produk";

export function paymentMethodText(method: string): string {
  return method.replaceAll("_", " ");
}

export function itemTotal(item: ReceiptSaleItem): number {
  return item.price * item.quantity;
}
