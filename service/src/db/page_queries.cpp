#include "db/page_queries.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tavelo::db {
namespace {

// A column the search text may be part of. A whole-number column (ids) is digits only, never
// null and the same in any case, so it is searched as its digits alone, which costs a scan far
// less.
struct Searched {
  const char* column;
  bool whole_number = false;
};

struct ResourceSql {
  const char* from;  // table with alias r
  std::vector<Searched> searched;
  const char* dated;  // column the date range applies to, or nullptr
  const char* page_order;
  const char* list_order;
  const char* page_columns;
  const char* totals;
  // Sale numbers also have their endings kept in `transaction_number_endings`.
  bool number_endings = false;
};

const ResourceSql& sql_of(Resource resource) {
  static const ResourceSql products{
      "products r",
      {{"r.name"}, {"r.description"}, {"r.id", true}},
      nullptr,
      "r.id ASC",
      "r.id ASC",
      "r.id, r.name, r.price, r.description, r.stock, r.bundle_quantity, r.bundle_price, "
      "r.photo, r.cogs",
      "COUNT(*) AS matched, TOTAL(CASE WHEN r.stock >= 10 THEN 1 ELSE 0 END) AS in_stock, "
      "TOTAL(CASE WHEN r.stock > 0 AND r.stock < 10 THEN 1 ELSE 0 END) AS low_stock, "
      "TOTAL(CASE WHEN r.stock <= 0 THEN 1 ELSE 0 END) AS out_of_stock"};
  static const ResourceSql discounts{"discounts r",
                                     {{"r.name"}, {"r.code"}},
                                     nullptr,
                                     "r.id ASC",
                                     "r.id ASC",
                                     "r.id, r.name, r.code, r.type, r.percentage, r.product_id",
                                     "COUNT(*) AS matched"};
  static const ResourceSql expenses{
      "expenses r",
      {{"r.description"}, {"r.category"}, {"r.payment_method"}},
      "r.date",
      "r.date DESC, r.id DESC",
      "r.id ASC",
      "r.id, r.amount, r.description, r.date, r.category, r.payment_method",
      "COUNT(*) AS matched, TOTAL(r.amount) AS total_amount"};
  static const ResourceSql transactions{
      "transactions r",
      {{"r.id", true}},
      "r.created_at",
      "r.created_at DESC, r.id DESC",
      "r.created_at DESC, r.id DESC",
      "r.id, r.total_amount, r.created_at, r.discount, r.profit, r.payment_method, r.voided_at, "
      "(SELECT COALESCE(SUM(i.quantity), 0) FROM transaction_items i "
      "WHERE i.transaction_id = r.id) AS item_count",
      "COUNT(*) AS matched, TOTAL(CASE WHEN r.voided_at IS NULL THEN 1 ELSE 0 END) AS counted, "
      "ROUND(TOTAL(CASE WHEN r.voided_at IS NULL THEN r.total_amount END), 6) AS total_amount, "
      "ROUND(TOTAL(CASE WHEN r.voided_at IS NULL THEN r.profit END), 6) AS total_profit",
      true};
  switch (resource) {
    case Resource::products:
      return products;
    case Resource::discounts:
      return discounts;
    case Resource::expenses:
      return expenses;
    case Resource::transactions:
      break;
  }
  return transactions;
}

// Sales whose number holds the search text are those with an ending that begins with it.
// Endings hold only digits and "-", all below ":", so those endings are exactly the ones from the
// text up to the text followed by ":". Each ending carries its sale's time, so the date bounds
// apply before any sale is looked up. A number holding the text more than once has an ending
// for each time; only the ending where the text first appears is kept, so each sale comes once
// without setting all the matches aside to weed out repeats.
std::string sales_by_number_ending(const RecordFilter& filter, Params& params) {
  params.insert(params.end(),
                {filter.organization_id, filter.search, filter.search + ":", filter.search});
  return "(SELECT e.transaction_id AS id, e.organization_id, e.created_at "
         "FROM transaction_number_endings e "
         "WHERE e.organization_id = ? AND e.ending >= ? AND e.ending < ? "
         "AND length(e.ending) = "
         "length(CAST(e.transaction_id AS TEXT)) + 1 - instr(CAST(e.transaction_id AS TEXT), ?)" +
         date_condition("e.created_at", filter, params) + ")";
}

// One or two digits: the figures of sales whose number holds them are kept per store.
bool is_short_number(const std::string& text) {
  return !text.empty() && text.size() <= 2 &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

Stored<std::int64_t> first_integer(Stored<Rows> rows, const char* column) {
  if (!rows) return std::unexpected(rows.error());
  return rows->empty() ? 0 : rows->front().integer(column);
}

// How many of the store's sales hold the searched digits, counted no further than `cap` (the
// kept figures give one or two digits exactly).
Stored<std::int64_t> sales_holding(Connection& c, const RecordFilter& filter, std::int64_t cap) {
  if (is_short_number(filter.search)) {
    return first_integer(c.query("SELECT matched FROM store_number_figures "
                                 "WHERE organization_id = ? AND digits = ?",
                                 {filter.organization_id, filter.search}),
                         "matched");
  }
  return first_integer(
      c.query("SELECT COUNT(*) AS endings FROM (SELECT 1 FROM transaction_number_endings e "
              "WHERE e.organization_id = ? AND e.ending >= ? AND e.ending < ? LIMIT ?) found",
              {filter.organization_id, filter.search, filter.search + ":", cap}),
      "endings");
}

// Reading the matches through the endings costs a lookup per match and a sort of them all;
// walking the store's sales in order costs a step per sale until enough matches are found,
// about wanted x sales / matches steps. `wanted` is how many matches in order the read needs
// (offset + limit), or nothing when it needs all of them.
Stored<bool> reads_number_endings(Connection& c, const ResourceSql& sql, const RecordFilter& filter,
                                  std::optional<std::int64_t> wanted) {
  if (!sql.number_endings || filter.search.empty()) return false;
  auto sales =
      first_integer(c.query("SELECT matched FROM store_sale_figures WHERE organization_id = ?",
                            {filter.organization_id}),
                    "matched");
  if (!sales) return std::unexpected(sales.error());
  constexpr std::int64_t kAlwaysFewEnough = 1000;
  auto few_enough =
      wanted ? static_cast<std::int64_t>(std::sqrt(static_cast<double>(*wanted) * *sales))
             : std::max(kAlwaysFewEnough, *sales / 8);
  auto matches = sales_holding(c, filter, few_enough + 1);
  if (!matches) return std::unexpected(matches.error());
  return *matches <= few_enough;
}

// " FROM ... WHERE ..." for the filter, appending its parameters. Through the number endings,
// `sale_columns` joins the sales themselves; without it the rows have id and created_at only.
std::string where_clause(const ResourceSql& sql, Resource resource, const RecordFilter& filter,
                         bool number_endings, bool sale_columns, Params& params) {
  std::string text;
  if (number_endings) {
    text = " FROM " + sales_by_number_ending(filter, params) +
           (sale_columns ? " m CROSS JOIN transactions r WHERE r.id = m.id AND" : " r WHERE");
  } else {
    text = std::string(" FROM ") + sql.from + " WHERE";
  }
  text += " r.organization_id = ?";
  params.emplace_back(filter.organization_id);
  if (resource == Resource::products && filter.product_id) {
    text += " AND r.id = ?";
    params.emplace_back(*filter.product_id);
  }
  if (!filter.search.empty() && !number_endings) {
    std::string any;
    for (const auto& [column, whole_number] : sql.searched) {
      any += any.empty() ? "" : " OR ";
      any += whole_number
                 ? std::string("instr(CAST(") + column + " AS TEXT), ?) > 0"
                 : std::string("instr(lower(COALESCE(CAST(") + column + " AS TEXT), '')), ?) > 0";
      params.emplace_back(filter.search);
    }
    text += " AND (" + any + ")";
  }
  if (sql.dated != nullptr && !number_endings) text += date_condition(sql.dated, filter, params);
  return text;
}

// where_clause for the filter, read the cheaper way for `wanted` matches (all when nothing).
Stored<std::string> filtered(Connection& c, const ResourceSql& sql, Resource resource,
                             const RecordFilter& filter, Params& params,
                             std::optional<std::int64_t> wanted) {
  auto endings = reads_number_endings(c, sql, filter, wanted);
  if (!endings) return std::unexpected(endings.error());
  return where_clause(sql, resource, filter, *endings, !wanted, params);
}

}  // namespace

std::string date_condition(const char* column, const RecordFilter& filter, Params& params) {
  std::string text;
  if (filter.start) {
    text += std::string(" AND ") + column + " >= ?";
    params.emplace_back(*filter.start);
  }
  if (filter.end) {
    text += std::string(" AND ") + column + " <= ?";
    params.emplace_back(*filter.end);
  }
  return text;
}

Stored<Rows> page_rows(Connection& c, Resource resource, const RecordFilter& filter,
                       std::int64_t offset, std::int64_t limit) {
  const auto& sql = sql_of(resource);
  Params params;
  auto where = filtered(c, sql, resource, filter, params, offset + limit);
  if (!where) return std::unexpected(where.error());
  params.emplace_back(limit);
  params.emplace_back(offset);
  // The page's ids first, so that columns computed per row (a sale's item count) are computed
  // for the page only, never for every match waiting to be sorted.
  return c.query(std::string("SELECT ") + sql.page_columns + " FROM " + sql.from +
                     " WHERE r.id IN (SELECT r.id" + *where + " ORDER BY " + sql.page_order +
                     " LIMIT ? OFFSET ?) ORDER BY " + sql.page_order,
                 params);
}

Stored<Row> page_totals(Connection& c, Resource resource, const RecordFilter& filter) {
  if (resource == Resource::transactions && !filter.start && !filter.end &&
      (filter.search.empty() || is_short_number(filter.search))) {
    // All of the store's sales, or those whose number holds one or two digits: the figures
    // kept with every write. Sums of money carry rounding noise far below a Rupiah cent
    // (0.1 + 0.2), which both ways cut off alike.
    Params params{filter.organization_id};
    std::string kept = "store_sale_figures WHERE organization_id = ?";
    if (!filter.search.empty()) {
      kept = "store_number_figures WHERE organization_id = ? AND digits = ?";
      params.emplace_back(filter.search);
    }
    auto rows = c.query(
        "SELECT COALESCE(MAX(matched), 0) AS matched, COALESCE(MAX(counted), 0) AS counted, "
        "ROUND(COALESCE(MAX(total_amount), 0), 6) AS total_amount, "
        "ROUND(COALESCE(MAX(total_profit), 0), 6) AS total_profit FROM " +
            kept,
        params);
    if (!rows) return std::unexpected(rows.error());
    return rows->front();
  }
  const auto& sql = sql_of(resource);
  Params params;
  auto where = filtered(c, sql, resource, filter, params, std::nullopt);
  if (!where) return std::unexpected(where.error());
  auto rows = c.query(std::string("SELECT ") + sql.totals + *where, params);
  if (!rows) return std::unexpected(rows.error());
  return rows->front();
}

Stored<std::vector<std::int64_t>> list_ids(Connection& c, Resource resource,
                                           const RecordFilter& filter, std::int64_t offset,
                                           std::int64_t limit) {
  const auto& sql = sql_of(resource);
  Params params;
  auto where = filtered(c, sql, resource, filter, params, offset + limit);
  if (!where) return std::unexpected(where.error());
  params.emplace_back(limit);
  params.emplace_back(offset);
  auto rows =
      c.query("SELECT r.id" + *where + " ORDER BY " + sql.list_order + " LIMIT ? OFFSET ?", params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<std::int64_t> ids;
  ids.reserve(rows->size());
  for (const auto& row : *rows) ids.push_back(row.integer("id"));
  return ids;
}

}  // namespace tavelo::db
