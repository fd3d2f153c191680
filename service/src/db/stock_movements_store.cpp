/*
 * Writes and reads the history of stock changes, one row per change. The insert takes its values
 * from a StockMovement, and the listing turns rows back into the same struct, adding the name of
 * the user who made the change.
 */
#include "db/stock_movements_store.hpp"

#include "clock.hpp"

namespace tavelo::db {

// Nothing reads the new row's id, so the insert does not wait for its answer.
Stored<void> insert_stock_movement(Connection& c, const StockMovement& m) {
  // Values are bound by position, so their order must follow the column list. The delta is
  // computed here and not taken from the caller: a stock going from 10 to 7 stores -3. An empty
  // created_at becomes the current UTC time.
  auto done = c.queue(
      "INSERT INTO stock_movements (organization_id, product_id, product_variation_id, kind, "
      "stock_before, stock_after, delta, reason, transaction_id, created_by, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {m.organization_id, m.product_id, nullable(m.product_variation_id), m.kind, m.stock_before,
       m.stock_after, m.stock_after - m.stock_before, m.reason, nullable(m.transaction_id),
       nullable(m.created_by), m.created_at.empty() ? now_iso_utc() : m.created_at});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<std::vector<StockMovement>> list_stock_movements(Connection& c,
                                                        const std::string& organization_id,
                                                        std::int64_t product_id,
                                                        std::int64_t limit) {
  // The LEFT JOIN keeps movements that have no creator or whose user is gone; their
  // created_by_name is then null.
  auto rows = c.query(
      "SELECT s.id, s.organization_id, s.product_id, s.product_variation_id, s.kind, "
      "s.stock_before, s.stock_after, s.reason, s.transaction_id, s.created_by, "
      "u.name AS created_by_name, s.created_at FROM stock_movements s "
      "LEFT JOIN users u ON u.id = s.created_by "
      "WHERE s.organization_id = ? AND s.product_id = ? ORDER BY s.id DESC LIMIT ?",
      {organization_id, product_id, limit});
  if (!rows) return std::unexpected(rows.error());
  std::vector<StockMovement> out;
  for (const auto& r : *rows) {
    // Filled by position, so this order must match the fields of StockMovement.
    out.push_back(StockMovement{
        r.integer("id"), r.text("organization_id"), r.integer("product_id"),
        r.optional_integer("product_variation_id"), r.text("kind"), r.integer("stock_before"),
        r.integer("stock_after"), r.text("reason"), r.optional_integer("transaction_id"),
        r.optional_text("created_by"), r.optional_text("created_by_name"), r.text("created_at")});
  }
  return out;
}

}  // namespace tavelo::db
