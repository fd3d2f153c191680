/*
 * Turns optional client dates into inclusive UTC bounds: each side is parsed, widened to a whole
 * local day if it is a bare date, and the finished texts are compared.
 */
#include "domain/date_range.hpp"

#include <chrono>

#include "domain/iso_time.hpp"

namespace tavelo::domain {
namespace {

constexpr std::size_t kCalendarDateLength = 10;  // "YYYY-MM-DD"

// With an offset of 420 minutes, "2026-03-14" becomes 2026-03-13T17:00:00.000Z as a start and
// 2026-03-14T16:59:59.999Z as an end.
std::optional<std::string> bound_of(const std::string& text, bool is_end, int utc_offset_minutes) {
  using namespace std::chrono;
  auto when = domain::parse_iso_time(text);
  if (!when) return std::nullopt;
  // The parser accepts ten characters only as a bare date. Longer texts name a point in time and
  // are not shifted.
  if (text.size() == kCalendarDateLength) {
    if (is_end) *when += days(1) - milliseconds(1);
    *when -= minutes(utc_offset_minutes);
  }
  return iso_utc(*when);
}

}  // namespace

std::optional<DateRange> date_range_of(const std::optional<std::string>& start_date,
                                       const std::optional<std::string>& end_date,
                                       int utc_offset_minutes) {
  DateRange range;
  if (start_date) {
    range.start = bound_of(*start_date, false, utc_offset_minutes);
    if (!range.start) return std::nullopt;
  }
  if (end_date) {
    range.end = bound_of(*end_date, true, utc_offset_minutes);
    if (!range.end) return std::nullopt;
  }
  // Comparing text is enough because both bounds have the same normalised form. Equal bounds are a
  // valid range.
  if (range.start && range.end && *range.start > *range.end) return std::nullopt;
  return range;
}

}  // namespace tavelo::domain
