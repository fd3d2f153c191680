/*
 * Answers an admin's request for a store's figures over a span of calendar days. The handler
 * checks access first, then turns the query into a filter for the organization that check
 * returned, and reads the figures in one read transaction. A single offset serves both the range
 * bounds and the figures query, so the two work from the same calendar.
 */
#include "http/summary_routes.hpp"

#include <charconv>

#include "db/summary_queries.hpp"
#include "domain/date_range.hpp"
#include "domain/record_answers.hpp"
#include "http/access.hpp"
#include "http/page_query.hpp"

namespace tavelo::http {
namespace {

constexpr int kMaxUtcOffsetMinutes = 14 * 60;

// `utc_offset`: minutes east of UTC of the client's calendar (Jakarta 420); absent means UTC.
std::optional<int> read_utc_offset(const Request& req) {
  auto text = req.query("utc_offset");
  if (!text || text->empty()) return 0;
  int minutes = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, minutes);
  // The whole text must be a number within 14 hours either way: "420" gives 420, while "420x",
  // "+420" and "841" give nullopt.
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
  // The id is the one the access check returned, so the figures stay within the store the caller
  // was admitted to.
  period.filter.organization_id = organization_id;
  period.filter.start = range->start;
  period.filter.end = range->end;
  // The filter carries only the bounds of the period, so the offset travels beside it to
  // store_figures.
  period.utc_offset_minutes = *offset;
  return period;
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
  return Reply::json(domain::store_summary_json(*figures));
}

}  // namespace

void register_summary_routes(Router& router, Services& services) {
  router.rest(Method::get, "/summary",
              [&services](const Request& req) { return summary(req, services); });
}

}  // namespace tavelo::http
