#pragma once

// Figures of a store over a period: sales that are not voided (by `created_at`) and expenses
// (by `date`), totalled, per day of the client's calendar and per product.

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/record_filter.hpp"
#include "db/users_store.hpp"

namespace tavelo::db {

struct DayFigures {
  std::string date;  // YYYY-MM-DD in the client's calendar
  double revenue = 0;
  double profit = 0;
  double expenses = 0;
};

struct ProductFigures {
  std::int64_t product_id = 0;
  std::string product_name;  // the product's current name, else the name on the sale
  std::int64_t quantity_sold = 0;
  double total_revenue = 0;  // sum of price per piece x quantity
};

struct StoreFigures {
  std::int64_t sales = 0;
  double revenue = 0;
  double profit = 0;
  double expenses = 0;
  std::vector<DayFigures> days;          // oldest first, only days with sales or expenses
  std::vector<ProductFigures> products;  // highest revenue first, ties by product id
};

// `filter` supplies the store and the inclusive time bounds; search is not used. Days are those
// of a calendar `utc_offset_minutes` east of UTC.
Stored<StoreFigures> store_figures(Connection& c, const RecordFilter& filter,
                                   int utc_offset_minutes);

}  // namespace tavelo::db
