/*
 * Works out a store's figures for a period: totals, a list of days and a list of products. Sales
 * and expenses are grouped by day in separate queries and merged in one map keyed by date, while
 * the running totals are added up from the same rows. The first query to fail ends the work with
 * its error.
 */
#include "store/summary_queries.hpp"

#include <algorithm>
#include <map>

#include "store/page_queries.hpp"

namespace tavelo::store {
namespace {

// Sales of the period that count: same store, not voided, inside the bounds.
std::string counted_sales(const RecordFilter& filter, Params& params) {
  // Pushed before date_condition gets params, because this placeholder comes first in the text.
  // Callers must likewise build this piece before they run the query, so that params is filled.
  params.emplace_back(filter.organization_id);
  return " FROM transactions t WHERE t.organization_id = ? AND t.voided_at IS NULL" +
         date_condition("t.created_at", filter, params);
}

std::string period_expenses(const RecordFilter& filter, Params& params) {
  params.emplace_back(filter.organization_id);
  return " FROM expenses e WHERE e.organization_id = ?" + date_condition("e.date", filter, params);
}

// The first ten characters of an ISO 8601 text are its date, so days are UTC days. TOTAL gives 0
// where SUM would give null, as when no sale of a day has a profit.
Stored<void> add_sales_days(Connection& c, const RecordFilter& filter, StoreFigures& figures,
                            std::map<std::string, DayFigures>& days) {
  Params params;
  auto from = counted_sales(filter, params);
  auto rows = c.query(
      "SELECT substr(t.created_at, 1, 10) AS day, COUNT(*) AS sales, "
      "TOTAL(t.total_amount) AS revenue, TOTAL(t.profit) AS profit" +
          from + " GROUP BY day",
      params);
  if (!rows) return std::unexpected(rows.error());
  for (const auto& r : *rows) {
    auto& day = days[r.text("day")];
    day.revenue += r.real("revenue");
    day.profit += r.real("profit");
    figures.sales += r.integer("sales");
    figures.revenue += r.real("revenue");
    figures.profit += r.real("profit");
  }
  return {};
}

Stored<void> add_expense_days(Connection& c, const RecordFilter& filter, StoreFigures& figures,
                              std::map<std::string, DayFigures>& days) {
  Params params;
  auto from = period_expenses(filter, params);
  auto rows = c.query(
      "SELECT substr(e.date, 1, 10) AS day, TOTAL(e.amount) AS amount" + from + " GROUP BY day",
      params);
  if (!rows) return std::unexpected(rows.error());
  for (const auto& r : *rows) {
    days[r.text("day")].expenses += r.real("amount");
    figures.expenses += r.real("amount");
  }
  return {};
}

// Revenue here is price times quantity of the sale lines, not the sales' total_amount, so the
// products need not add up to the store's revenue. MIN picks one name when lines carry different
// ones; it is used only if the product has no current name.
Stored<std::vector<ProductFigures>> product_figures(Connection& c, const RecordFilter& filter) {
  Params params;
  auto from = counted_sales(filter, params);
  auto rows = c.query(
      "SELECT i.product_id, SUM(i.quantity) AS quantity_sold, "
      "TOTAL(i.price * i.quantity) AS total_revenue, MIN(i.product_name) AS item_name, "
      "(SELECT p.name FROM products p WHERE p.id = i.product_id) AS current_name "
      "FROM transaction_items i WHERE i.transaction_id IN (SELECT t.id" +
          from + ") GROUP BY i.product_id",
      params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<ProductFigures> products;
  for (const auto& r : *rows) {
    products.push_back({r.integer("product_id"),
                        r.optional_text("current_name").value_or(r.text("item_name")),
                        r.integer("quantity_sold"), r.real("total_revenue")});
  }
  // Highest revenue first, then the lower id: products 3, 9 and 2 with 50, 80 and 50 come out as
  // 9, 2, 3.
  std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
    if (a.total_revenue != b.total_revenue) return a.total_revenue > b.total_revenue;
    return a.product_id < b.product_id;
  });
  return products;
}

}  // namespace

Stored<StoreFigures> store_figures(Connection& c, const RecordFilter& filter) {
  StoreFigures figures;
  std::map<std::string, DayFigures> days;
  if (auto done = add_sales_days(c, filter, figures, days); !done) {
    return std::unexpected(done.error());
  }
  if (auto done = add_expense_days(c, filter, figures, days); !done) {
    return std::unexpected(done.error());
  }
  // The map is sorted by its date text, so days come out oldest first. A day with only expenses is
  // listed, one with neither sales nor expenses is not.
  for (auto& [date, day] : days) {
    day.date = date;
    figures.days.push_back(day);
  }
  auto products = product_figures(c, filter);
  if (!products) return std::unexpected(products.error());
  figures.products = std::move(*products);
  return figures;
}

}  // namespace tavelo::store
