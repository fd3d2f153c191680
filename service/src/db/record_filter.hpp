#pragma once

// Which rows of a store's records a list, page or summary reads.

#include <cstdint>
#include <optional>
#include <string>

namespace tavelo::db {

enum class Resource { products, discounts, expenses, transactions };

struct RecordFilter {
  std::string organization_id;
  std::string search;                      // lower case; empty for none
  std::optional<std::int64_t> product_id;  // products only
  std::optional<std::string> start, end;   // inclusive UTC bounds; transactions and expenses
};

}  // namespace tavelo::db
