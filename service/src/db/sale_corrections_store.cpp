/*
 * Adds, lists and counts the corrections recorded for a sale. Both reads match organization and
 * sale together, so they see only rows that carry both ids. The before and after texts pass
 * through unparsed, and a database error is handed back as it came.
 */
#include "db/sale_corrections_store.hpp"

namespace tavelo::db {

// corrected_at is stored as the caller gives it; no time is taken here.
Stored<void> insert_sale_correction(Connection& c, const SaleCorrection& k) {
  auto done = c.execute(
      "INSERT INTO transaction_corrections (organization_id, transaction_id, corrected_by, "
      "corrected_at, before, after) VALUES (?, ?, ?, ?, ?, ?)",
      {k.organization_id, k.transaction_id, nullable(k.corrected_by), k.corrected_at, k.before,
       k.after});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<std::vector<SaleCorrection>> list_sale_corrections(Connection& c,
                                                          const std::string& organization_id,
                                                          std::int64_t transaction_id) {
  // The left join keeps a correction whose corrected_by is null or matches no user; its
  // corrected_by_name then comes out empty.
  auto rows = c.query(
      "SELECT k.id, k.organization_id, k.transaction_id, k.corrected_by, "
      "COALESCE(u.name, u.email) AS corrected_by_name, k.corrected_at, k.before, k.after "
      "FROM transaction_corrections k LEFT JOIN users u ON u.id = k.corrected_by "
      "WHERE k.organization_id = ? AND k.transaction_id = ? ORDER BY k.id",
      {organization_id, transaction_id});
  if (!rows) return std::unexpected(rows.error());
  std::vector<SaleCorrection> out;
  for (const auto& r : *rows) {
    // These values fill the members by place, so their order must follow the declaration of
    // SaleCorrection.
    out.push_back(SaleCorrection{r.integer("id"), r.text("organization_id"),
                                 r.integer("transaction_id"), r.optional_text("corrected_by"),
                                 r.optional_text("corrected_by_name"), r.text("corrected_at"),
                                 r.text("before"), r.text("after")});
  }
  return out;
}

Stored<std::int64_t> count_sale_corrections(Connection& c, const std::string& organization_id,
                                            std::int64_t transaction_id) {
  auto rows = c.query(
      "SELECT COUNT(*) AS n FROM transaction_corrections "
      "WHERE organization_id = ? AND transaction_id = ?",
      {organization_id, transaction_id});
  if (!rows) return std::unexpected(rows.error());
  // COUNT without GROUP BY gives one row even when nothing matches, so front exists and reads 0.
  return rows->front().integer("n");
}

}  // namespace tavelo::db
