import { describe, expect, it } from "vitest";
import type { ProductPerformance, SummaryDocument } from "../core/api/summary";
import { rankProducts } from "./productRanking";

const product = (id: number, revenue: number, name = `P${id}`): ProductPerformance => ({
  product_id: id,
  product_name: name,
  total_revenue: revenue,
  quantity_sold: 1,
});
const doc = (top: ProductPerformance[], under: ProductPerformance[]): SummaryDocument => ({
  total_revenue: 0,
  total_profit: 0,
  average_transaction: 0,
  total_expenses: 0,
  chart_data: [],
  top_5_products: top,
  underperforming_products: under,
});

describe("rankProducts", () => {
  it("merges both lists once per product, later values winning, highest first", () => {
    const ranking = rankProducts(
      doc([product(1, 500), product(2, 300)], [product(3, 100), product(2, 350, "Baru")]),
    );
    expect(ranking.products.map((p) => [p.product_id, p.total_revenue, p.product_name])).toEqual([
      [1, 500, "P1"],
      [2, 350, "Baru"],
      [3, 100, "P3"],
    ]);
    expect(ranking.total).toBe(950);
    expect(ranking.leader?.product_id).toBe(1);
    expect(ranking.leaderShare).toBeCloseTo((500 / 950) * 100, 10);
  });

  it.each([
    ["no document", null, null, 0],
    ["no products", doc([], []), null, 0],
    ["products that earned nothing", doc([product(1, 0)], []), 1, 0],
  ])("%s", (_name, input, leader, share) => {
    const ranking = rankProducts(input);
    expect(ranking.leader?.product_id ?? null).toBe(leader);
    expect(ranking.leaderShare).toBe(share);
  });
});
