#pragma once

// Rows written straight into a store's tables, far faster than through the API, with the same
// SQL on both backends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bare_connection.hpp"

namespace tavelo::bench {

// An INSERT of many rows: `head` "INSERT INTO t (a, b) VALUES ", `row` one row's "(?, ?)",
// `tail` what follows the last row (" RETURNING id" or nothing).
struct RowsInsert {
  std::string head, row, tail;
};

// Writes `rows` many to a statement, each statement in a transaction of its own, and runs
// `then` inside that transaction with the first column of what the statement returned.
// PostgreSQL keeps every version of a row changed within one open transaction, so the store's
// figures that triggers update on every sale would make one long transaction quadratic.
void insert_rows(BareConnection& db, const RowsInsert& insert, const std::vector<db::Params>& rows,
                 const std::function<void(const std::vector<std::int64_t>&)>& then = {});

// The products of a store, consecutive ids from `first`.
struct ProductRange {
  std::int64_t first = 0;
  int count = 0;
  // The product a sale numbered `i` takes, spread over the whole range.
  std::int64_t for_sale(int i) const { return first + static_cast<std::int64_t>(i) * 7919 % count; }
};

// `count` products of `org` with ample stock and a spread of prices.
ProductRange seed_products(BareConnection& db, const std::string& org, int count);

struct SalesShape {
  int count = 0;
  std::chrono::system_clock::time_point first;
  std::chrono::system_clock::duration apart{};
  int most_items = 1;  // sale i has 1 + i % most_items items of 1,000 each
  int void_every = 0;  // every n-th sale voided; 0: none
};

// Sales of `org` over `products`.
void seed_sales(BareConnection& db, const std::string& org, const ProductRange& products,
                const SalesShape& shape);

}  // namespace tavelo::bench
