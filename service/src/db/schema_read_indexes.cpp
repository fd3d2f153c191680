#include "db/schema_read_indexes.hpp"

namespace tavelo::db {

std::vector<Migration> read_index_migrations() {
  return {
      // A number search reads each matching ending's sale and time, then sorts and bounds them
      // by time. SQLite keeps the time in the ending's own key-ordered row already; PostgreSQL
      // keeps it beside the key, so the search reads the index alone and never the table.
      {804, "sale number endings read from their key alone", "SELECT 1;",
       R"sql(
ALTER TABLE transaction_number_endings
  DROP CONSTRAINT transaction_number_endings_pkey,
  ADD CONSTRAINT transaction_number_endings_pkey
    PRIMARY KEY (organization_id, ending, transaction_id) INCLUDE (created_at);
)sql"},
  };
}

}  // namespace tavelo::db
