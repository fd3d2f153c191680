/*
 * Turns two optional dates into a normalized range, refusing both if one cannot be normalized or
 * they are in the wrong order. An absent bound stays open.
 */
#include "http/date_range.hpp"

#include "domain/iso_time.hpp"

namespace tavelo::http {
namespace {

constexpr std::size_t kCalendarDateLength = 10;  // "YYYY-MM-DD"

}  // namespace

std::optional<DateRange> date_range_of(const std::optional<std::string>& start_date,
                                       const std::optional<std::string>& end_date) {
  DateRange range;
  if (start_date) {
    range.start = domain::normalized_iso_time(*start_date);
    if (!range.start) return std::nullopt;
  }
  if (end_date) {
    range.end = domain::normalized_iso_time(*end_date);
    if (!range.end) return std::nullopt;
    // A bare end date is stretched to the last millisecond of its day, so the day itself is
    // included.
    if (end_date->size() == kCalendarDateLength) {
      range.end = range.end->substr(0, kCalendarDateLength) + "T23:59:59.999Z";
    }
  }
  if (range.start && range.end && *range.start > *range.end) return std::nullopt;
  return range;
}

}  // namespace tavelo::http
