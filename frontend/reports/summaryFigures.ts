import type { SummaryDocument } from "../core/api/summary";

/**
 * Sales in the period. The service sends the count; a document without it (an older service)
 * falls back to revenue / average, which cannot tell sales that all total 0 from none.
 */
export function salesCount(doc: SummaryDocument | null): number {
  if (!doc) return 0;
  if (typeof doc.total_transactions === "number") return doc.total_transactions;
  return doc.average_transaction > 0 ? Math.round(doc.total_revenue / doc.average_transaction) : 0;
}

export function profitMargin(doc: SummaryDocument | null): number {
  if (!doc || doc.total_revenue <= 0) return 0;
  return (doc.total_profit / doc.total_revenue) * 100;
}
