import type { ReceiptSale, ReceiptSaleItem } from "../../printing/receipt/receiptSale";

// A made-up sale that shows every part of a receipt: the design preview and the sample print
// both use it, so what the preview shows is what the printer receives.

interface SampleSaleItem extends ReceiptSaleItem {
  id: number;
  transaction_id: number;
  product_id: number;
}

interface SampleSale extends ReceiptSale {
  profit: number;
  discount: null;
  items: SampleSaleItem[];
}

export const SAMPLE_SALE: SampleSale = {
  id: 123,
  created_at: "2026-10-19T03:30:00.000Z",
  payment_method: "cash",
  total_amount: 35000,
  profit: 0,
  discount: null,
  items: [
    {
      id: 1,
      transaction_id: 123,
      product_id: 1,
      product_name: "Produk contoh A",
      quantity: 2,
      price: 10000,
    },
    {
      id: 2,
      transaction_id: 123,
      product_id: 2,
      product_name: "Produk contoh B",
      quantity: 1,
      price: 15000,
    },
  ],
};
