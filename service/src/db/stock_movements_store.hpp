/*
 * Declares a stock change and the two functions that record and list such changes on a caller's
 * connection.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

struct StockMovement {
  // Set when listing; the insert ignores it and the database assigns the id.
  std::int64_t id = 0;
  std::string organization_id;
  std::int64_t product_id = 0;
  std::optional<std::int64_t> product_variation_id;
  std::string kind;  // "sale", "void", "correction" or "adjustment"
  std::int64_t stock_before = 0;
  // The difference from stock_before is stored as the delta.
  std::int64_t stock_after = 0;
  std::string reason;
  std::optional<std::int64_t> transaction_id;
  std::optional<std::string> created_by;
  std::optional<std::string> created_by_name;  // read only
  // Left empty, it is filled with the time of the insert.
  std::string created_at;
};

Stored<void> insert_stock_movement(Connection& c, const StockMovement& movement);

// Newest first.
Stored<std::vector<StockMovement>> list_stock_movements(Connection& c,
                                                        const std::string& organization_id,
                                                        std::int64_t product_id,
                                                        std::int64_t limit);

}  // namespace tavelo::db
