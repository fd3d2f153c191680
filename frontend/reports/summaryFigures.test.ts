import { describe, expect, it } from "vitest";
import type { SummaryDocument } from "../core/api/summary";
import { profitMargin, salesCount } from "./summaryFigures";

const doc = (figures: Partial<SummaryDocument>): SummaryDocument => ({
  total_revenue: 0,
  total_profit: 0,
  average_transaction: 0,
  total_expenses: 0,
  chart_data: [],
  top_5_products: [],
  underperforming_products: [],
  ...figures,
});

describe("sales count and margin", () => {
  it.each<[string, SummaryDocument | null, number, number]>([
    ["no document", null, 0, 0],
    [
      "without a count: revenue / average",
      doc({ total_revenue: 1_500_000, total_profit: 300_000, average_transaction: 300_000 }),
      5,
      20,
    ],
    [
      "the service's count wins",
      doc({ total_revenue: 1000, average_transaction: 1000, total_transactions: 2 }),
      2,
      0,
    ],
    ["sales that all total 0 still count", doc({ total_transactions: 3 }), 3, 0],
    ["a loss", doc({ total_revenue: 1000, total_profit: -250, total_transactions: 1 }), 1, -25],
  ])("%s", (_name, input, count, margin) => {
    expect(salesCount(input)).toBe(count);
    expect(profitMargin(input)).toBe(margin);
  });
});
