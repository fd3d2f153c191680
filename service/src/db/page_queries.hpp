#pragma once

// Filtered, sorted and counted reads of a store's records: the SQL behind the list, page and
// summary endpoints. Search texts, date bounds and ids travel as bound parameters only.

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/record_filter.hpp"
#include "db/users_store.hpp"

namespace tavelo::db {

// Rows of one page, in the resource's page order, with the columns its projection needs:
// products id, name, price, description, stock, bundle_quantity, bundle_price, photo, cogs;
// discounts id, name, code, type, percentage, product_id; expenses id, amount, description,
// date, category, payment_method; transactions id, total_amount, created_at, discount, profit,
// payment_method, voided_at, item_count.
Stored<Rows> page_rows(Connection& c, Resource resource, const RecordFilter& filter,
                       std::int64_t offset, std::int64_t limit);

// One row of totals over every matching row: `matched` (all of them) and per resource
// products in_stock, low_stock, out_of_stock; expenses total_amount; transactions counted
// (not voided), total_amount, total_profit (of those not voided).
Stored<Row> page_totals(Connection& c, Resource resource, const RecordFilter& filter);

// Ids of the plain list, in the list order: transactions newest first, everything else by id.
Stored<std::vector<std::int64_t>> list_ids(Connection& c, Resource resource,
                                           const RecordFilter& filter, std::int64_t offset,
                                           std::int64_t limit);

// " AND column >= ? AND column <= ?" for the filter's date bounds (each only when set),
// appending their parameters.
std::string date_condition(const char* column, const RecordFilter& filter, Params& params);

}  // namespace tavelo::db
