import { describe, expect, it } from "vitest";
import { shopRows } from "../../test/offlineShop";
import { localList } from "./localList";
import { localPage } from "./localPage";
import { localSummary } from "./localSummary";
import { defaultSnapshot, type ResourceName, type Row } from "./records";

const rows = shopRows() as Record<ResourceName, Row[]>;
const page = (resource: ResourceName, query: string) =>
  localPage(resource, rows[resource], new URLSearchParams(query));
const ids = (data: Record<string, unknown>[] | undefined) => data?.map((row) => row.id);

describe("local pages", () => {
  it.each<[string, ResourceName, string, unknown[], number, Record<string, number>]>([
    [
      "transactions, newest first, voided ones left out of the figures",
      "transactions",
      "",
      [102, 101, 100],
      3,
      { total: 2, totalAmount: 32000, totalProfit: 12000, average: 16000 },
    ],
    [
      "transactions searched by id",
      "transactions",
      "search=102",
      [102],
      1,
      { total: 1, totalAmount: 24000, totalProfit: 6000, average: 24000 },
    ],
    [
      "transactions of one day",
      "transactions",
      "start_date=2026-12-03T00:00:00.000Z&end_date=2026-12-03T23:59:59.999Z",
      [101, 100],
      2,
      { total: 1, totalAmount: 8000, totalProfit: 6000, average: 8000 },
    ],
    [
      "products by id with their stock figures",
      "products",
      "",
      [1, 2, 3, 4, 5],
      5,
      { total: 5, inStock: 2, lowStock: 2, outOfStock: 1 },
    ],
    [
      "products searched in the description, any case",
      "products",
      "search=%20DINGIN%20",
      [2],
      1,
      { total: 1, inStock: 1, lowStock: 0, outOfStock: 0 },
    ],
    [
      "one product",
      "products",
      "product_id=4",
      [4],
      1,
      { total: 1, inStock: 0, lowStock: 1, outOfStock: 0 },
    ],
    [
      "products, second page of two",
      "products",
      "offset=2&limit=2",
      [3, 4],
      5,
      { total: 5, inStock: 2, lowStock: 2, outOfStock: 1 },
    ],
    [
      "products for the selector",
      "products",
      "view=selector&search=o",
      [1, 2, 3, 5],
      4,
      { total: 4 },
    ],
    [
      "expenses, newest first",
      "expenses",
      "",
      [21, 20],
      2,
      { total: 2, totalAmount: 65000, average: 32500 },
    ],
    [
      "expenses searched by category",
      "expenses",
      "search=tagih",
      [21],
      1,
      { total: 1, totalAmount: 50000, average: 50000 },
    ],
    [
      "expenses of an empty period",
      "expenses",
      "start_date=2027-01-01T00:00:00.000Z",
      [],
      0,
      { total: 0, totalAmount: 0, average: 0 },
    ],
    ["discounts searched by code", "discounts", "search=kaos", [8], 1, { total: 1 }],
  ])("%s", (_name, resource, query, expectedIds, total, summary) => {
    const answer = page(resource, query);
    expect(ids(answer?.data)).toEqual(expectedIds);
    expect(answer?.total).toBe(total);
    expect(answer?.summary).toEqual(summary);
  });

  it("projects each resource's columns", () => {
    expect(page("transactions", "search=100")?.data[0]).toEqual({
      id: 100,
      total_amount: 8000,
      created_at: "2026-12-03T02:00:00.000Z",
      discount: null,
      profit: 6000,
      payment_method: "cash",
      voided_at: null,
      item_count: 2,
    });
    expect(page("products", "view=selector&product_id=1")?.data[0]).toEqual({
      id: 1,
      name: "Kopi Susu",
    });
    expect(page("products", "view=catalog&product_id=1")?.data[0]).not.toHaveProperty("cogs");
    expect(page("products", "product_id=1")?.data[0]).toMatchObject({
      cogs: 3000,
      photo_url: null,
    });
    expect(page("products", "")).toMatchObject({ offset: 0, limit: 30 });
  });

  it.each([
    "limit=500",
    "limit=0",
    "offset=-1",
    "offset=1.5",
    "offset=1000001",
    "product_id=0",
    "product_id=abc",
    "view=grid",
    `search=${"a".repeat(201)}`,
    "start_date=kemarin",
    "start_date=2026-12-05T00:00:00Z&end_date=2026-12-01T00:00:00Z",
  ])("refuses the query %s", (query) => {
    expect(page("products", query)).toBeNull();
  });
});

describe("local lists", () => {
  it("searches without trimming, sorts like the pages and pages by 100", () => {
    const list = (resource: ResourceName, query: string) =>
      localList(resource, rows[resource], new URLSearchParams(query)).map((row) => row.id);
    expect(list("transactions", "")).toEqual([102, 101, 100]);
    expect(list("products", "search=%20dingin")).toEqual([]);
    expect(list("products", "offset=1&limit=2")).toEqual([2, 3]);
    expect(() => list("expenses", "start_date=x")).toThrow("Rentang tanggal tidak valid.");
  });
});

describe("the local summary", () => {
  const snapshot = { ...defaultSnapshot(), rows: structuredClone(rows) };
  snapshot.rows.transactions.push({
    id: 103,
    total_amount: 15000,
    profit: 5000,
    created_at: "2026-12-05T05:00:00.000Z",
    voided_at: null,
    items: [{ product_id: 1, quantity: 3, price: 5000, product_name: "Kopi" }],
  });
  const summary = (query: string) => localSummary(snapshot, new URLSearchParams(query));

  it("adds up the period's sales and expenses per day and per product", () => {
    expect(summary("")).toEqual({
      total_revenue: 47000,
      total_profit: 17000,
      average_transaction: 47000 / 3,
      total_expenses: 65000,
      chart_data: [
        { date: "2026-12-02", revenue: 0, profit: 0, expenses: 15000 },
        { date: "2026-12-03", revenue: 8000, profit: 6000, expenses: 0 },
        { date: "2026-12-05", revenue: 39000, profit: 11000, expenses: 50000 },
      ],
      top_5_products: [
        { product_id: 4, product_name: "Gula", quantity_sold: 2, total_revenue: 24000 },
        { product_id: 1, product_name: "Kopi Susu", quantity_sold: 3, total_revenue: 15000 },
        { product_id: 2, product_name: "Teh Botol", quantity_sold: 2, total_revenue: 8000 },
      ],
      underperforming_products: [
        { product_id: 2, product_name: "Teh Botol", quantity_sold: 2, total_revenue: 8000 },
        { product_id: 1, product_name: "Kopi Susu", quantity_sold: 3, total_revenue: 15000 },
        { product_id: 4, product_name: "Gula", quantity_sold: 2, total_revenue: 24000 },
      ],
    });
  });

  it("counts calendar-date bounds as whole days of the device's calendar", () => {
    const local = (day: number, hour: number, minute: number) =>
      new Date(2026, 11, day, hour, minute).toISOString();
    snapshot.rows.expenses.push(
      { id: 22, amount: 1000, date: local(7, 23, 30) },
      { id: 23, amount: 700, date: local(8, 0, 30) },
    );
    expect(summary("start_date=2026-12-07&end_date=2026-12-07").total_expenses).toBe(1000);
    snapshot.rows.expenses.splice(-2);
  });

  it("puts a sale made at 00:30 in UTC+7 on that local day, not on the UTC date before it", () => {
    const zone = process.env.TZ;
    process.env.TZ = "Asia/Jakarta";
    try {
      // 17:30 UTC is half past midnight of the next day in Jakarta.
      expect(new Date("2026-12-09T17:30:00.000Z").getHours()).toBe(0);
      const night = {
        ...defaultSnapshot(),
        rows: {
          ...defaultSnapshot().rows,
          transactions: [
            {
              id: 1,
              total_amount: 9000,
              profit: 3000,
              created_at: "2026-12-09T17:30:00.000Z",
              voided_at: null,
              items: [],
            },
          ],
          expenses: [{ id: 2, amount: 500, date: "2026-12-10T16:59:00.000Z" }],
        },
      };
      const day = localSummary(
        night,
        new URLSearchParams("start_date=2026-12-10&end_date=2026-12-10"),
      );
      expect(day.chart_data).toEqual([
        { date: "2026-12-10", revenue: 9000, profit: 3000, expenses: 500 },
      ]);
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    }
  });

  it("refuses a period that ends before it starts", () => {
    expect(() => summary("start_date=2026-12-05&end_date=2026-12-01")).toThrow(
      "Rentang tanggal tidak valid.",
    );
  });
});
