#include "store/page_queries.hpp"

#include <string>

namespace tavelo::store {
namespace {

// A column the search text may be part of. A whole-number column (ids) is digits only, never
// null and the same in any case, so it is searched as it is, which costs a scan far less.
// Sale numbers are searched through their endings kept in `transaction_number_endings`: the
// text is part of a number exactly when it begins one of the number's endings.
enum class SearchedAs { text, whole_number, number_endings };

struct Searched {
  const char* column;
  SearchedAs as = SearchedAs::text;
};

// "r.id IN (sales of the store with an ending that begins with the text)". Endings hold only
// digits and "-", all below ":", so the endings that begin with the text are exactly those from
// the text up to the text followed by ":".
std::string number_ending_match(const char* column, const RecordFilter& filter, Params& params) {
  params.emplace_back(filter.organization_id);
  params.emplace_back(filter.search);
  params.emplace_back(filter.search + ":");
  return std::string(column) +
         " IN (SELECT e.transaction_id FROM transaction_number_endings e "
         "WHERE e.organization_id = ? AND e.ending >= ? AND e.ending < ?)";
}

std::string search_condition(const Searched& searched, const RecordFilter& filter, Params& params) {
  const std::string column = searched.column;
  switch (searched.as) {
    case SearchedAs::number_endings:
      return number_ending_match(searched.column, filter, params);
    case SearchedAs::whole_number:
      params.emplace_back(filter.search);
      return "instr(" + column + ", ?) > 0";
    case SearchedAs::text:
      break;
  }
  params.emplace_back(filter.search);
  return "instr(lower(COALESCE(CAST(" + column + " AS TEXT), '')), ?) > 0";
}

struct ResourceSql {
  const char* from;  // table with alias r
  std::vector<Searched> searched;
  const char* dated;  // column the date range applies to, or nullptr
  const char* page_order;
  const char* list_order;
  const char* page_columns;
  const char* totals;
};

const ResourceSql& sql_of(Resource resource) {
  static const ResourceSql products{
      "products r",
      {{"r.name"}, {"r.description"}, {"r.id", SearchedAs::whole_number}},
      nullptr,
      "r.id ASC",
      "r.id ASC",
      "r.id, r.name, r.price, r.description, r.stock, r.bundle_quantity, r.bundle_price, "
      "r.photo, r.cogs",
      "COUNT(*) AS matched, TOTAL(r.stock >= 10) AS in_stock, "
      "TOTAL(r.stock > 0 AND r.stock < 10) AS low_stock, TOTAL(r.stock <= 0) AS out_of_stock"};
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
      {{"r.id", SearchedAs::number_endings}},
      "r.created_at",
      "r.created_at DESC, r.id DESC",
      "r.created_at DESC, r.id DESC",
      "r.id, r.total_amount, r.created_at, r.discount, r.profit, r.payment_method, r.voided_at, "
      "(SELECT COALESCE(SUM(i.quantity), 0) FROM transaction_items i "
      "WHERE i.transaction_id = r.id) AS item_count",
      "COUNT(*) AS matched, TOTAL(r.voided_at IS NULL) AS counted, "
      "ROUND(TOTAL(CASE WHEN r.voided_at IS NULL THEN r.total_amount END), 6) AS total_amount, "
      "ROUND(TOTAL(CASE WHEN r.voided_at IS NULL THEN r.profit END), 6) AS total_profit"};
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

// " FROM ... WHERE ..." for the filter, appending its parameters.
std::string where_clause(const ResourceSql& sql, Resource resource, const RecordFilter& filter,
                         Params& params) {
  std::string text = std::string(" FROM ") + sql.from + " WHERE r.organization_id = ?";
  params.emplace_back(filter.organization_id);
  if (resource == Resource::products && filter.product_id) {
    text += " AND r.id = ?";
    params.emplace_back(*filter.product_id);
  }
  if (!filter.search.empty()) {
    std::string any;
    for (const auto& searched : sql.searched) {
      any += any.empty() ? "" : " OR ";
      any += search_condition(searched, filter, params);
    }
    text += " AND (" + any + ")";
  }
  if (sql.dated != nullptr) text += date_condition(sql.dated, filter, params);
  return text;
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
  auto where = where_clause(sql, resource, filter, params);
  params.emplace_back(limit);
  params.emplace_back(offset);
  return c.query(std::string("SELECT ") + sql.page_columns + where + " ORDER BY " + sql.page_order +
                     " LIMIT ? OFFSET ?",
                 params);
}

Stored<Row> page_totals(Connection& c, Resource resource, const RecordFilter& filter) {
  if (resource == Resource::transactions && filter.search.empty() && !filter.start && !filter.end) {
    // All of the store's sales: the figures kept with every write. Sums of money carry
    // rounding noise far below a Rupiah cent (0.1 + 0.2), which both ways cut off alike.
    auto rows = c.query(
        "SELECT COALESCE(MAX(matched), 0) AS matched, COALESCE(MAX(counted), 0) AS counted, "
        "ROUND(COALESCE(MAX(total_amount), 0), 6) AS total_amount, "
        "ROUND(COALESCE(MAX(total_profit), 0), 6) AS total_profit "
        "FROM store_sale_figures WHERE organization_id = ?",
        {filter.organization_id});
    if (!rows) return std::unexpected(rows.error());
    return rows->front();
  }
  const auto& sql = sql_of(resource);
  Params params;
  auto where = where_clause(sql, resource, filter, params);
  auto rows = c.query(std::string("SELECT ") + sql.totals + where, params);
  if (!rows) return std::unexpected(rows.error());
  return rows->front();
}

Stored<std::vector<std::int64_t>> list_ids(Connection& c, Resource resource,
                                           const RecordFilter& filter, std::int64_t offset,
                                           std::int64_t limit) {
  const auto& sql = sql_of(resource);
  Params params;
  auto where = where_clause(sql, resource, filter, params);
  params.emplace_back(limit);
  params.emplace_back(offset);
  auto rows =
      c.query("SELECT r.id" + where + " ORDER BY " + sql.list_order + " LIMIT ? OFFSET ?", params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<std::int64_t> ids;
  ids.reserve(rows->size());
  for (const auto& row : *rows) ids.push_back(row.integer("id"));
  return ids;
}

}  // namespace tavelo::store
