#pragma once

// Date ranges as clients send them in `start_date` and `end_date`: ISO 8601 texts, either a
// calendar date ("2026-03-14", the summary screen) or a point in time (the list screens send
// the first and last millisecond of the chosen days).

#include <optional>
#include <string>

namespace tavelo::domain {

constexpr const char* kInvalidRangeText = "Rentang tanggal tidak valid.";

// Inclusive bounds as canonical UTC texts (which sort by time); a missing side is open.
struct DateRange {
  std::optional<std::string> start;
  std::optional<std::string> end;
};

// A calendar date covers its whole day in the client's calendar, `utc_offset_minutes` east of
// UTC: as a start it is the first millisecond of that day, as an end the last one, so a one-day
// period is never empty. nullopt when a bound does not parse or the start lies after the end.
std::optional<DateRange> date_range_of(const std::optional<std::string>& start_date,
                                       const std::optional<std::string>& end_date,
                                       int utc_offset_minutes = 0);

}  // namespace tavelo::domain
