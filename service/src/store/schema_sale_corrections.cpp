#include "store/schema_sale_corrections.hpp"

namespace tavelo::store {

// One row per correction of a sale, with the sale as it was before and after as JSON texts, so
// that the history still reads right after products are renamed or deleted.
std::vector<Migration> sale_correction_migrations() {
  return {
      {500, "sale correction history", R"sql(
CREATE TABLE transaction_corrections (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  transaction_id INTEGER NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
  corrected_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  corrected_at TEXT NOT NULL,
  before TEXT NOT NULL,
  after TEXT NOT NULL
);
CREATE INDEX transaction_corrections_sale ON transaction_corrections(transaction_id, id);
)sql"},
  };
}

}  // namespace tavelo::store
