import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { openDevice, readSnapshot } from "../../test/offlineDevice";
import { shopRows } from "../../test/offlineShop";
import { closeOfflineAccount } from "./account";
import { setChangeSender } from "./changeSender";
import { offlineStatus, setConnected } from "./offlineStatus";
import type { ChangeMethod, ResourceName, Row } from "./records";
import { openOfflineAccount, switchOfflineStore } from "./storeStatus";
import { writeLocally } from "./writeLocally";

beforeEach(() => openDevice(shopRows()));
afterEach(() => setChangeSender(null));

const sale = (body: Record<string, unknown>) =>
  writeLocally("transactions", "POST", undefined, body);

describe("local writes", () => {
  it("gives created rows falling negative ids that survive a restart", async () => {
    const first = await writeLocally("products", "POST", undefined, { name: "A", price: 1 });
    const second = await writeLocally("products", "POST", undefined, { name: "B", price: 1 });
    closeOfflineAccount();
    await openOfflineAccount("user-1");
    await switchOfflineStore("store-1");
    const third = await writeLocally("discounts", "POST", undefined, {
      name: "C",
      type: "for_all_item",
      percentage: 5,
    });
    expect([first.status, second.status, third.status]).toEqual([201, 201, 201]);
    expect(third.headers.get("X-Tavelo-Local")).toBe("1");
    const ids = [(await first.json()).id, (await second.json()).id, (await third.json()).id];
    expect(ids).toEqual([-1, -2, -3]);
    const snapshot = await readSnapshot();
    expect(snapshot.queue.map((entry) => [entry.resource, entry.localId])).toEqual([
      ["products", -1],
      ["products", -2],
      ["discounts", -3],
    ]);
    expect(snapshot.rows.discounts[0]).toMatchObject({ id: -3, product_id: null });
    expect(offlineStatus().pending).toBe(3);
  });

  it("prices a sale on the device, lowers the local stock and queues the device's receipt", async () => {
    const response = await sale({
      items: [{ product_id: 2, quantity: 4 }],
      discount_code: "HEMAT10",
      payment_method: "cash",
      idempotency_key: "sale-1",
    });
    expect(response.status).toBe(201);
    // 3 pieces at the bundle price 3,500 plus one at 4,000, then 10% off the total.
    const row = await response.json();
    expect(row).toMatchObject({
      id: -1,
      total_amount: 13050,
      profit: 9050,
      discount: "HEMAT10",
      payment_method: "cash",
      sync_status: "pending",
      voided_at: null,
      items: [{ id: -1, product_id: 2, quantity: 4, price: 3625, transaction_id: -1 }],
    });
    const snapshot = await readSnapshot();
    expect(snapshot.rows.products.find((p) => p.id === 2)?.stock).toBe(6);
    expect(snapshot.rows.transactions[0]?.id).toBe(-1);
    expect(snapshot.queue[0]).toMatchObject({
      key: "sale-1",
      resource: "transactions",
      method: "POST",
      body: {
        idempotency_key: "sale-1",
        offline_receipt: {
          total_amount: 13050,
          profit: 9050,
          items: [{ product_id: 2, product_variation_id: null, quantity: 4, price: 3625 }],
        },
      },
    });
    expect(typeof snapshot.queue[0]?.body.created_at).toBe("string");
  });

  it("takes a direct amount above the total down to nothing and labels what it took", async () => {
    const row = await (
      await sale({ items: [{ product_id: 2, quantity: 2 }], discount_amount: 15000.4 })
    ).json();
    expect(row).toMatchObject({ total_amount: 0, profit: -2000, discount: "direct:Rp8000" });
  });

  it.each<[string, ResourceName, ChangeMethod, number | undefined, object, string]>([
    [
      "too little stock",
      "transactions",
      "POST",
      undefined,
      { items: [{ product_id: 1, quantity: 2 }] },
      "Stok lokal Kopi Susu tidak cukup.",
    ],
    [
      "two lines of one variation beyond its stock",
      "transactions",
      "POST",
      undefined,
      {
        items: [
          { product_id: 3, product_variation_id: 31, quantity: 2 },
          { product_id: 3, product_variation_id: 31, quantity: 2 },
        ],
      },
      "Stok lokal Kaos tidak cukup.",
    ],
    [
      "a code and a percent",
      "transactions",
      "POST",
      undefined,
      { items: [{ product_id: 4, quantity: 1 }], discount_code: "HEMAT10", discount_percent: 5 },
      "Gunakan satu jenis diskon.",
    ],
    [
      "a product with a photo",
      "products",
      "DELETE",
      2,
      {},
      "Hapus produk dengan foto saat online.",
    ],
    [
      "a product named by a discount",
      "products",
      "DELETE",
      3,
      {},
      "Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus.",
    ],
    [
      "a product in a sale",
      "products",
      "DELETE",
      4,
      {},
      "Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus.",
    ],
    [
      "a row the device lacks",
      "expenses",
      "PATCH",
      99,
      { amount: 1 },
      "Data belum tersedia offline.",
    ],
    [
      "a void",
      "transactions",
      "PATCH",
      100,
      { voided_at: "now" },
      "Pembatalan transaksi membutuhkan koneksi online.",
    ],
    [
      "a negative price",
      "products",
      "PATCH",
      1,
      { price: -1 },
      "Nilai harga, biaya, atau diskon tidak valid.",
    ],
    [
      "a price above the limit",
      "products",
      "POST",
      undefined,
      { name: "X", price: 100_000_000 },
      "Nilai harga, biaya, atau diskon tidak valid.",
    ],
    [
      "a percentage above 100",
      "discounts",
      "PATCH",
      7,
      { percentage: 101 },
      "Nilai harga, biaya, atau diskon tidak valid.",
    ],
    [
      "an amount that is text",
      "expenses",
      "POST",
      undefined,
      { amount: "5000" },
      "Nilai harga, biaya, atau diskon tidak valid.",
    ],
    ["a fractional stock", "products", "PATCH", 1, { stock: 1.5 }, "Stok tidak valid."],
    [
      "an expense date that is no date",
      "expenses",
      "PATCH",
      20,
      { date: "kemarin" },
      "Tanggal tidak valid.",
    ],
  ])("refuses %s and changes nothing", async (_name, resource, method, id, body, message) => {
    const before = await readSnapshot();
    await expect(
      writeLocally(resource, method, id, body as Record<string, unknown>),
    ).rejects.toThrow(message);
    expect(await readSnapshot()).toEqual(before);
  });

  it("refuses changes to a snapshot that was never downloaded", async () => {
    await openDevice(null);
    await expect(writeLocally("expenses", "POST", undefined, { amount: 1 })).rejects.toThrow(
      "Data offline belum siap. Hubungkan internet untuk mengunduh katalog terlebih dahulu.",
    );
  });

  it("normalises amounts, prices and dates", async () => {
    const expense = await (
      await writeLocally("expenses", "POST", undefined, { amount: 12.346 })
    ).json();
    expect(expense).toMatchObject({
      amount: 12.35,
      description: null,
      category: null,
      payment_method: null,
    });
    expect(Number.isNaN(Date.parse(expense.date))).toBe(false);
    const dated = await (
      await writeLocally("expenses", "PATCH", 20, { date: "2026-12-09T10:00:00+07:00" })
    ).json();
    expect(dated.date).toBe("2026-12-09T03:00:00.000Z");
    const product = await (
      await writeLocally("products", "PATCH", 1, {
        price: 1999.999,
        cogs: 1200.6,
        bundle_price: 9999.5,
      })
    ).json();
    expect(product).toMatchObject({ price: 2000, cogs: 1201, bundle_price: 10000 });
  });

  it("records what a change replaces", async () => {
    await writeLocally("discounts", "PATCH", 8, { percentage: 25 });
    await writeLocally("products", "DELETE", 5, {});
    const [patch, removal] = (await readSnapshot()).queue;
    expect(patch?.before).toEqual({ percentage: 20, type: "individual_item", product_id: 3 });
    expect(removal?.before).toEqual(shopRows().products[4]);
    expect((await readSnapshot()).rows.products.some((p) => p.id === 5)).toBe(false);
  });
});

describe("a sale repeated with its key", () => {
  const accepted = { id: 900, total_amount: 24000, sync_status: "synced" } as Row;
  const request = {
    items: [{ product_id: 4, quantity: 2 }],
    payment_method: "cash",
    idempotency_key: "done-1",
    created_at: "2026-12-06T01:00:00.000Z",
  };

  it.each<[string, Record<string, unknown>, string | null]>([
    ["the same cart", { ...request }, null],
    ["the same cart without a time", { ...request, created_at: undefined }, null],
    [
      "another quantity",
      { ...request, items: [{ product_id: 4, quantity: 3 }] },
      "ID checkout sudah dipakai untuk keranjang berbeda.",
    ],
    [
      "another payment",
      { ...request, payment_method: "qris" },
      "ID checkout sudah dipakai untuk keranjang berbeda.",
    ],
    [
      "another time",
      { ...request, created_at: "2026-12-06T02:00:00.000Z" },
      "ID checkout sudah dipakai untuk keranjang berbeda.",
    ],
    [
      "a variation named where none was",
      { ...request, items: [{ product_id: 4, product_variation_id: 5, quantity: 2 }] },
      "ID checkout sudah dipakai untuk keranjang berbeda.",
    ],
  ])("after the service accepted it: %s", async (_name, body, failure) => {
    await openDevice(shopRows(), { completed: { "done-1": { request, result: accepted } } });
    const before = await readSnapshot();
    if (failure) await expect(sale(body)).rejects.toThrow(failure);
    else {
      const response = await sale(body);
      expect(response.status).toBe(201);
      expect(await response.json()).toEqual(accepted);
    }
    expect(await readSnapshot()).toEqual(before);
  });

  it("while it waits in the queue answers the queued sale once", async () => {
    const body = { items: [{ product_id: 4, quantity: 2 }], idempotency_key: "queued-1" };
    const first = await (await sale(body)).json();
    const again = await (await sale(body)).json();
    expect(again).toEqual(first);
    await expect(sale({ ...body, items: [{ product_id: 4, quantity: 1 }] })).rejects.toThrow(
      "ID checkout sudah dipakai untuk keranjang berbeda.",
    );
    const snapshot = await readSnapshot();
    expect(snapshot.queue).toHaveLength(1);
    expect(snapshot.rows.products.find((p) => p.id === 4)?.stock).toBe(3);
  });
});

describe("online, a change alone in the queue", () => {
  it("is sent at once and answered with the service's row", async () => {
    setConnected(true);
    const sent: string[] = [];
    setChangeSender(async (entry) => {
      sent.push(`${entry.method} ${entry.resource}`);
      return { id: 57, amount: 5000 };
    });
    const response = await writeLocally("expenses", "POST", undefined, { amount: 5000 });
    expect(response.status).toBe(201);
    expect(await response.json()).toEqual({ id: 57, amount: 5000 });
    expect(sent).toEqual(["POST expenses"]);
  });

  it.each<[string, number | undefined, string | null]>([
    [
      "a rejection keeps the change with the service's text",
      409,
      "Perubahan disimpan lokal. Data sudah berubah.",
    ],
    ["a lost connection keeps it quietly", undefined, null],
    ["a failing service keeps it quietly", 503, null],
  ])("%s", async (_name, status, statusError) => {
    setConnected(true);
    setChangeSender(async () => {
      throw Object.assign(new Error("Data sudah berubah."), { status });
    });
    const response = await writeLocally("expenses", "POST", undefined, { amount: 5000 });
    expect(response.status).toBe(201);
    expect(await response.json()).toMatchObject({ id: -1, amount: 5000 });
    const [entry] = (await readSnapshot()).queue;
    expect(entry?.error).toBe("Data sudah berubah.");
    expect(offlineStatus().error).toBe(statusError ?? "Data sudah berubah.");
    expect(offlineStatus().writing).toBe(false);
  });
});
