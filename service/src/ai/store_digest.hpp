#pragma once

// What the assistant knows about a store: the figures of the last 30 days and the stock of
// every product, read from the stored rows.

#include <cstdint>
#include <string>
#include <vector>

#include "clock.hpp"
#include "db/database.hpp"
#include "db/summary_queries.hpp"

namespace tavelo::ai {

struct ProductStock {
  std::int64_t id = 0;
  std::string name;
  std::int64_t stock = 0;
  double price = 0;
};

struct StoreDigest {
  std::string store_name;
  std::string generated_at;       // ISO 8601 UTC
  std::string period_start;       // first day of the period, "YYYY-MM-DD"
  std::string period_end;         // today (UTC), "YYYY-MM-DD"
  std::vector<std::string> days;  // every day of the period, oldest first
  db::StoreFigures figures;
  std::vector<ProductStock> products;  // by name
};

constexpr int kDigestDays = 30;
// Stock below this counts as running low, as on the products screen.
constexpr std::int64_t kLowStockBelow = 10;

db::Stored<StoreDigest> read_store_digest(db::Connection& c, const std::string& organization_id,
                                          SystemTime now);

// The digest as compact JSON text for the model's instructions.
std::string digest_text(const StoreDigest& digest);

}  // namespace tavelo::ai
