/*
 * Declares the record of one correction to a sale and the functions that store, list and count
 * such records.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

struct SaleCorrection {
  std::int64_t id = 0;
  std::string organization_id;
  std::int64_t transaction_id = 0;
  // Matched against users.id when listing; when empty, the correction is still listed, but without
  // a name.
  std::optional<std::string> corrected_by;
  std::optional<std::string> corrected_by_name;  // read only
  std::string corrected_at;
  std::string before;  // JSON text
  std::string after;   // JSON text
};

// Ignores the id and corrected_by_name of its argument and does not hand back the id of the new
// row.
Stored<void> insert_sale_correction(Connection& c, const SaleCorrection& correction);

// Oldest first.
Stored<std::vector<SaleCorrection>> list_sale_corrections(Connection& c,
                                                          const std::string& organization_id,
                                                          std::int64_t transaction_id);

// How many times the sale was corrected.
Stored<std::int64_t> count_sale_corrections(Connection& c, const std::string& organization_id,
                                            std::int64_t transaction_id);

}  // namespace tavelo::db
