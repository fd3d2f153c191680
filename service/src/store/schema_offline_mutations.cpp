#include "store/schema_offline_mutations.hpp"

namespace tavelo::store {

// `result` keeps the answer's row as JSON text ("null" for a deletion) so that a change sent
// again after a lost answer gets the same answer without being applied twice.
std::vector<Migration> offline_mutation_migrations() {
  return {
      {300, "applied offline changes", R"sql(
CREATE TABLE offline_mutations (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  resource TEXT NOT NULL,
  method TEXT NOT NULL,
  row_id INTEGER,
  result TEXT NOT NULL,
  applied_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  applied_at TEXT NOT NULL,
  PRIMARY KEY (organization_id, key)
);
)sql"},
      // Page and summary totals read these columns of every sale in the period; with them in
      // the index the totals never touch the table.
      {301, "sale figures index", R"sql(
CREATE INDEX transactions_store_figures
  ON transactions(organization_id, created_at, voided_at, total_amount, profit);
)sql"},
      // The whole change as first sent, so that a key reused for another change is refused
      // instead of answered with the first change's row.
      {302, "offline change requests", R"sql(
ALTER TABLE offline_mutations ADD COLUMN request TEXT;
)sql"},
  };
}

}  // namespace tavelo::store
