#include "http/summary_routes.hpp"

#include <charconv>

#include "db/summary_queries.hpp"
#include "domain/date_range.hpp"
#include "domain/numbers.hpp"
#include "http/access.hpp"
#include "http/page_query.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

constexpr std::size_t kProductsShown = 5;
constexpr int kMaxUtcOffsetMinutes = 14 * 60;

// `utc_offset`: minutes east of UTC of the client's calendar (Jakarta 420); absent means UTC.
std::optional<int> read_utc_offset(const Request& req) {
  auto text = req.query("utc_offset");
  if (!text || text->empty()) return 0;
  int minutes = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, minutes);
  if (ec != std::errc{} || ptr != end || minutes < -kMaxUtcOffsetMinutes ||
      minutes > kMaxUtcOffsetMinutes) {
    return std::nullopt;
  }
  return minutes;
}

// The period as the client's calendar days, and the offset that turns times into those days.
struct Period {
  db::RecordFilter filter;
  int utc_offset_minutes = 0;
};

std::expected<Period, HttpError> read_period(const Request& req,
                                             const std::string& organization_id) {
  auto offset = read_utc_offset(req);
  if (!offset) return std::unexpected(HttpError::bad_request(kInvalidRangeText));
  auto range = domain::date_range_of(req.query("start_date"), req.query("end_date"), *offset);
  if (!range) return std::unexpected(HttpError::bad_request(kInvalidRangeText));
  Period period;
  period.filter.organization_id = organization_id;
  period.filter.start = range->start;
  period.filter.end = range->end;
  period.utc_offset_minutes = *offset;
  return period;
}

Json product_json(const db::ProductFigures& p) {
  return {{"product_id", p.product_id},
          {"product_name", p.product_name},
          {"quantity_sold", p.quantity_sold},
          {"total_revenue", canonical_number(p.total_revenue)}};
}

Result summary(const Request& req, Services& services) {
  auto access = require_store(req, services, Need::admin);
  if (!access) return std::unexpected(access.error());
  auto period = read_period(req, access->organization_id);
  if (!period) return std::unexpected(period.error());
  auto figures = db::transact(services.db, db::Access::read, [&](db::Connection& c) {
    return db::store_figures(c, period->filter, period->utc_offset_minutes);
  });
  if (!figures) return std::unexpected(HttpError::internal(figures.error()));
  return Reply::json(store_summary_json(*figures));
}

}  // namespace

Json store_summary_json(const db::StoreFigures& figures) {
  Json chart = Json::array();
  for (const auto& day : figures.days) {
    chart.push_back({{"date", day.date},
                     {"revenue", canonical_number(day.revenue)},
                     {"profit", canonical_number(day.profit)},
                     {"expenses", canonical_number(day.expenses)}});
  }
  Json top = Json::array();
  for (const auto& p : figures.products) {
    if (top.size() == kProductsShown) break;
    top.push_back(product_json(p));
  }
  Json under = Json::array();
  for (auto it = figures.products.rbegin(); it != figures.products.rend(); ++it) {
    if (under.size() == kProductsShown) break;
    if (it->total_revenue > 0) under.push_back(product_json(*it));
  }
  double average = figures.sales > 0 ? figures.revenue / static_cast<double>(figures.sales) : 0;
  return {{"total_revenue", canonical_number(figures.revenue)},
          {"total_transactions", figures.sales},
          {"total_profit", canonical_number(figures.profit)},
          {"average_transaction", canonical_number(average)},
          {"total_expenses", canonical_number(figures.expenses)},
          {"chart_data", std::move(chart)},
          {"top_5_products", std::move(top)},
          {"underperforming_products", std::move(under)}};
}

void register_summary_routes(Router& router, Services& services) {
  router.rest(Method::get, "/summary",
              [&services](const Request& req) { return summary(req, services); });
}

}  // namespace tavelo::http
