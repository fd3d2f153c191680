#include "db/summary_queries.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>

#include "clock.hpp"
#include "db/page_queries.hpp"

namespace tavelo::db {
namespace {

// A UTC date's rows fall into at most two local days: those before the minute of the UTC day
// at which the local date turns, and those from it on. Rows are grouped so and each group is
// then moved to its one local day by its earliest time: two groups a date at most, far fewer
// than rows (or hours) to hand over, and no date arithmetic per row in SQL.
struct LocalDays {
  static constexpr int kMinutesADay = 24 * 60;
  int utc_offset_minutes = 0;

  // " GROUP BY ..." over `column`, a stored time, or only its hour ("YYYY-MM-DDTHH") when
  // `hours_only`; appends its parameter.
  [[nodiscard]] std::string grouping(const char* column, bool hours_only, Params& params) const {
    auto part = [column](const char* start) {
      return std::string("CAST(substr(") + column + ", " + start + ", 2) AS INTEGER)";
    };
    auto minute = part("12") + " * 60" + (hours_only ? "" : " + " + part("15"));
    params.emplace_back(static_cast<std::int64_t>(
        ((-utc_offset_minutes) % kMinutesADay + kMinutesADay) % kMinutesADay));
    return std::string(" GROUP BY substr(") + column + ", 1, 10), " + minute + " < ?";
  }

  // `key` is a prefix of a stored time, which the service always writes in full.
  [[nodiscard]] std::string day_of(const std::string& key) const {
    using namespace std::chrono;
    auto number = [&key](std::size_t pos, std::size_t width) {
      int value = 0;
      if (pos + width <= key.size()) std::from_chars(&key[pos], &key[pos + width], value);
      return value;
    };
    year_month_day date{year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                        day(static_cast<unsigned>(number(8, 2)))};
    auto when = sys_days(date) + hours(number(11, 2)) + minutes(number(14, 2)) +
                minutes(utc_offset_minutes);
    return iso_utc(when).substr(0, 10);
  }
};

// Sums of money carry rounding noise far below a Rupiah cent (0.1 + 0.2) that depends on the
// order of the additions; kept figures and a fresh scan add in different orders, so both are
// cut off alike.
double without_noise(double money) { return std::round(money * 1e6) / 1e6; }

// Sales of the period that count: same store, not voided, inside the bounds.
std::string counted_sales(const RecordFilter& filter, Params& params) {
  params.emplace_back(filter.organization_id);
  return " FROM transactions t WHERE t.organization_id = ? AND t.voided_at IS NULL" +
         date_condition("t.created_at", filter, params);
}

std::string period_expenses(const RecordFilter& filter, Params& params) {
  params.emplace_back(filter.organization_id);
  return " FROM expenses e WHERE e.organization_id = ?" + date_condition("e.date", filter, params);
}

// All of a store's sales, from the hourly figures the database keeps with every write, when
// each stored hour falls into one day of the client's calendar; else the sales themselves.
bool reads_sale_hours(const RecordFilter& filter, const LocalDays& local) {
  return !filter.start && !filter.end && local.utc_offset_minutes % 60 == 0;
}

Stored<Rows> sales_by_slot(Connection& c, const RecordFilter& filter, const LocalDays& local) {
  Params params;
  if (reads_sale_hours(filter, local)) {
    params.emplace_back(filter.organization_id);
    return c.query(
        "SELECT MIN(hour) AS slot, SUM(sales) AS sales, TOTAL(revenue) AS revenue, "
        "TOTAL(profit) AS profit FROM store_sale_hours WHERE organization_id = ?" +
            local.grouping("hour", true, params),
        params);
  }
  auto from = counted_sales(filter, params);
  return c.query(
      "SELECT MIN(t.created_at) AS slot, COUNT(*) AS sales, TOTAL(t.total_amount) AS revenue, "
      "TOTAL(t.profit) AS profit" +
          from + local.grouping("t.created_at", false, params),
      params);
}

Stored<void> add_sales_days(Connection& c, const RecordFilter& filter, const LocalDays& local,
                            StoreFigures& figures, std::map<std::string, DayFigures>& days) {
  auto rows = sales_by_slot(c, filter, local);
  if (!rows) return std::unexpected(rows.error());
  for (const auto& r : *rows) {
    auto& day = days[local.day_of(r.text("slot"))];
    day.revenue += r.real("revenue");
    day.profit += r.real("profit");
    figures.sales += r.integer("sales");
    figures.revenue += r.real("revenue");
    figures.profit += r.real("profit");
  }
  return {};
}

Stored<void> add_expense_days(Connection& c, const RecordFilter& filter, const LocalDays& local,
                              StoreFigures& figures, std::map<std::string, DayFigures>& days) {
  Params params;
  auto from = period_expenses(filter, params);
  auto rows = c.query("SELECT MIN(e.date) AS slot, TOTAL(e.amount) AS amount" + from +
                          local.grouping("e.date", false, params),
                      params);
  if (!rows) return std::unexpected(rows.error());
  for (const auto& r : *rows) {
    days[local.day_of(r.text("slot"))].expenses += r.real("amount");
    figures.expenses += r.real("amount");
  }
  return {};
}

// Per product: quantity_sold, total_revenue, and its name (current, else as on its sales).
Stored<Rows> products_sold(Connection& c, const RecordFilter& filter) {
  Params params;
  auto from = counted_sales(filter, params);
  if (!filter.start && !filter.end) {
    // All of the store's sales: the figures kept with every write. The name as sold is read
    // only for a product that no longer exists; those stand apart, so that a planner weighs
    // that read for the few of them, never once per product.
    params.insert(params.begin(), filter.organization_id);
    params.emplace_back(filter.organization_id);
    return c.query(
        "SELECT s.product_id, s.quantity AS quantity_sold, s.revenue AS total_revenue, p.name "
        "FROM store_product_sales s JOIN products p ON p.id = s.product_id "
        "WHERE s.organization_id = ? "
        "UNION ALL "
        "SELECT s.product_id, s.quantity, s.revenue, "
        "(SELECT MIN(i.product_name) FROM transaction_items i WHERE i.product_id = s.product_id "
        "AND i.transaction_id IN (SELECT t.id" +
            from +
            ")) FROM store_product_sales s WHERE s.organization_id = ? "
            "AND NOT EXISTS (SELECT 1 FROM products p WHERE p.id = s.product_id) "
            "ORDER BY product_id",
        params);
  }
  return c.query(
      "SELECT i.product_id, SUM(i.quantity) AS quantity_sold, "
      "TOTAL(i.price * i.quantity) AS total_revenue, "
      "COALESCE((SELECT p.name FROM products p WHERE p.id = i.product_id), "
      "MIN(i.product_name)) AS name "
      "FROM transaction_items i WHERE i.transaction_id IN (SELECT t.id" +
          from + ") GROUP BY i.product_id",
      params);
}

Stored<std::vector<ProductFigures>> product_figures(Connection& c, const RecordFilter& filter) {
  auto rows = products_sold(c, filter);
  if (!rows) return std::unexpected(rows.error());
  std::vector<ProductFigures> products;
  for (const auto& r : *rows) {
    products.push_back({r.integer("product_id"), r.text("name"), r.integer("quantity_sold"),
                        without_noise(r.real("total_revenue"))});
  }
  std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
    if (a.total_revenue != b.total_revenue) return a.total_revenue > b.total_revenue;
    return a.product_id < b.product_id;
  });
  return products;
}

}  // namespace

Stored<StoreFigures> store_figures(Connection& c, const RecordFilter& filter,
                                   int utc_offset_minutes) {
  StoreFigures figures;
  std::map<std::string, DayFigures> days;
  const LocalDays local{utc_offset_minutes};
  if (auto done = add_sales_days(c, filter, local, figures, days); !done) {
    return std::unexpected(done.error());
  }
  if (auto done = add_expense_days(c, filter, local, figures, days); !done) {
    return std::unexpected(done.error());
  }
  for (auto& [date, day] : days) {
    day.date = date;
    for (auto* money : {&day.revenue, &day.profit, &day.expenses}) *money = without_noise(*money);
    figures.days.push_back(day);
  }
  for (auto* money : {&figures.revenue, &figures.profit, &figures.expenses}) {
    *money = without_noise(*money);
  }
  auto products = product_figures(c, filter);
  if (!products) return std::unexpected(products.error());
  figures.products = std::move(*products);
  return figures;
}

}  // namespace tavelo::db
