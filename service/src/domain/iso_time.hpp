#pragma once

// Times arrive from clients as ISO 8601 texts; the service stores them in one normalised form
// (UTC, milliseconds, "Z") so that stored texts sort by time.

#include <optional>
#include <string>
#include <string_view>

#include "clock.hpp"

namespace tavelo::domain {

// Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "...:SS", "...:SS.fff" with "Z", "+HH:MM" or "-HH:MM"
// (a time without a zone counts as UTC). nullopt for anything else or an impossible date.
std::optional<SystemTime> parse_iso_time(std::string_view text);

// parse_iso_time followed by iso_utc.
std::optional<std::string> normalized_iso_time(std::string_view text);

}  // namespace tavelo::domain
