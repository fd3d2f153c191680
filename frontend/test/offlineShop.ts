import type { Row } from "../core/offline/records";

// A small shop as the device holds it after a download.

const product = (row: Partial<Row> & { id: number; name: string }): Row => ({
  description: null,
  price: 0,
  cogs: 0,
  stock: 0,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
  variations: [],
  ...row,
});

export function shopRows() {
  return {
    products: [
      product({ id: 1, name: "Kopi Susu", price: 5000, cogs: 3000, stock: 1 }),
      product({
        id: 2,
        name: "Teh Botol",
        description: "dingin",
        price: 4000,
        cogs: 1000,
        stock: 10,
        bundle_quantity: 3,
        bundle_price: 3500,
        photo_url: "http://127.0.0.1/teh.jpg",
      }),
      product({
        id: 3,
        name: "Kaos",
        price: 50000,
        cogs: 30000,
        stock: 0,
        variations: [
          {
            id: 31,
            name: "M",
            description: "Merah",
            price: 50000,
            cogs: 30000,
            stock: 3,
            bundle_quantity: null,
            bundle_price: null,
          },
        ],
      }),
      product({ id: 4, name: "Gula", price: 12000, cogs: 9000, stock: 5 }),
      product({ id: 5, name: "Roti", price: 8000, cogs: 5000, stock: 12 }),
    ],
    discounts: [
      {
        id: 7,
        name: "Hemat",
        code: "HEMAT10",
        type: "for_all_item",
        percentage: 10,
        product_id: null,
      },
      {
        id: 8,
        name: "Kaos murah",
        code: "KAOS",
        type: "individual_item",
        percentage: 20,
        product_id: 3,
      },
    ],
    expenses: [
      {
        id: 20,
        amount: 15000,
        description: "Es batu",
        date: "2026-12-02T03:00:00.000Z",
        category: "Bahan",
        payment_method: "cash",
      },
      {
        id: 21,
        amount: 50000,
        description: "Listrik",
        date: "2026-12-05T03:00:00.000Z",
        category: "Tagihan",
        payment_method: "transfer",
      },
    ],
    transactions: [
      {
        id: 100,
        total_amount: 8000,
        profit: 6000,
        discount: null,
        created_at: "2026-12-03T02:00:00.000Z",
        payment_method: "cash",
        voided_at: null,
        void_reason: null,
        items: [
          {
            id: 1000,
            product_id: 2,
            product_variation_id: null,
            quantity: 2,
            price: 4000,
            transaction_id: 100,
            product_name: "Teh Botol",
          },
        ],
      },
      {
        id: 101,
        total_amount: 5000,
        profit: 2000,
        discount: null,
        created_at: "2026-12-03T09:00:00.000Z",
        payment_method: "qris",
        voided_at: "2026-12-03T10:00:00.000Z",
        void_reason: "salah input",
        items: [
          {
            id: 1001,
            product_id: 1,
            product_variation_id: null,
            quantity: 1,
            price: 5000,
            transaction_id: 101,
            product_name: "Kopi Susu",
          },
        ],
      },
      {
        id: 102,
        total_amount: 24000,
        profit: 6000,
        discount: null,
        created_at: "2026-12-05T01:00:00.000Z",
        payment_method: "cash",
        voided_at: null,
        void_reason: null,
        items: [
          {
            id: 1002,
            product_id: 4,
            product_variation_id: null,
            quantity: 2,
            price: 12000,
            transaction_id: 102,
            product_name: "Gula Pasir",
          },
        ],
      },
    ],
  };
}
