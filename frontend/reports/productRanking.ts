import type { ProductPerformance, SummaryDocument } from "../core/api/summary";

export interface ProductRanking {
  /** Highest revenue first. */
  products: ProductPerformance[];
  total: number;
  leader: ProductPerformance | null;
  /** The leader's part of the total, in per cent. */
  leaderShare: number;
}

/** One entry per product from both lists of the document, the later entry's values winning. */
export function rankProducts(doc: SummaryDocument | null): ProductRanking {
  const byId = new Map<number, ProductPerformance>();
  for (const product of [
    ...(doc?.top_5_products ?? []),
    ...(doc?.underperforming_products ?? []),
  ]) {
    byId.set(product.product_id, product);
  }
  // Map keeps first-insertion order and the sort is stable: equal revenues keep that order.
  const products = [...byId.values()].sort((a, b) => b.total_revenue - a.total_revenue);
  const total = products.reduce((sum, p) => sum + p.total_revenue, 0);
  const leader = products[0] ?? null;
  return {
    products,
    total,
    leader,
    leaderShare: leader && total > 0 ? (leader.total_revenue / total) * 100 : 0,
  };
}
