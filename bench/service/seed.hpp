#pragma once

// Rows written straight into a store's tables, far faster than through the API, with the same
// SQL on both backends.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bare_connection.hpp"

namespace tavelo::bench {

// Writes `rows` with many rows per statement: `head` is "INSERT INTO t (a, b) VALUES ", `row`
// one row's "(?, ?)". The caller holds the transaction.
void insert_rows(BareConnection& db, const std::string& head, const std::string& row,
                 const std::vector<store::Params>& rows);

// The products of a store, consecutive ids from `first`.
struct ProductRange {
  std::int64_t first = 0;
  int count = 0;
  // The product a sale numbered `i` takes, spread over the whole range.
  std::int64_t for_sale(int i) const { return first + static_cast<std::int64_t>(i) * 7919 % count; }
};

// `count` products of `org` with ample stock and a spread of prices, in one transaction.
ProductRange seed_products(BareConnection& db, const std::string& org, int count);

struct SalesShape {
  int count = 0;
  std::chrono::system_clock::time_point first;
  std::chrono::system_clock::duration apart{};
  int most_items = 1;  // sale i has 1 + i % most_items items of 1,000 each
  int void_every = 0;  // every n-th sale voided; 0: none
};

// Sales of `org` over `products`, in one transaction.
void seed_sales(BareConnection& db, const std::string& org, const ProductRange& products,
                const SalesShape& shape);

}  // namespace tavelo::bench
