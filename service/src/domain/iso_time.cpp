/*
 * Parses client times by fixed character positions, from the date through the optional time and
 * fraction to the zone, and gives a UTC point in time. Each part must fit fully, and text left
 * over at the end makes the whole value invalid. The normalising function adds the formatting
 * step, so callers that store or compare times get one spelling.
 */
#include "domain/iso_time.hpp"

#include <cctype>
#include <chrono>

namespace tavelo::domain {
namespace {

// Reads exactly `width` digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t width) {
  // Too short a text is a normal refusal, which lets callers ask for a position before they know
  // the length.
  if (pos + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<SystemTime> parse_iso_time(std::string_view text) {
  using namespace std::chrono;
  auto year = digits(text, 0, 4);
  auto month = digits(text, 5, 2);
  auto day = digits(text, 8, 2);
  // The digit tests come first: a day found at positions 8 and 9 proves there are at least ten
  // characters, so reading positions 4 and 7 stays in bounds.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                      std::chrono::day(static_cast<unsigned>(*day))};
  // Rejects days that the calendar lacks, such as 2026-02-30.
  if (!date.ok()) return std::nullopt;
  SystemTime when = sys_days(date);
  std::size_t pos = 10;
  if (pos == text.size()) return when;
  if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return std::nullopt;
  auto hour = digits(text, pos + 1, 2);
  auto minute = digits(text, pos + 4, 2);
  // Finding the minute proves that the colon's position exists. Hour 24 is refused.
  if (!hour || !minute || text[pos + 3] != ':' || *hour > 23 || *minute > 59) return std::nullopt;
  when += hours(*hour) + minutes(*minute);
  pos += 6;
  if (pos < text.size() && text[pos] == ':') {
    auto second = digits(text, pos + 1, 2);
    // A leap second written as 60 is refused.
    if (!second || *second > 59) return std::nullopt;
    when += seconds(*second);
    pos += 3;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      std::size_t start = pos;
      long long fraction = 0;
      int scale = 0;
      // Scales the fraction to nanoseconds: ".5" is read as 5 and padded to 500000000. Digits
      // after the ninth are consumed but dropped, so longer fractions stay valid and the value
      // cannot overflow.
      while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        if (scale < 9) {
          fraction = fraction * 10 + (text[pos] - '0');
          ++scale;
        }
        ++pos;
      }
      if (pos == start) return std::nullopt;
      while (scale < 9) {
        fraction *= 10;
        ++scale;
      }
      when += duration_cast<SystemTime::duration>(nanoseconds(fraction));
    }
  }
  // A time without a zone ends here and counts as UTC.
  if (pos == text.size()) return when;
  if ((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size()) return when;
  // The zone must be exactly six characters and end the text, so "+0700" and "+07" are refused.
  // The length test also guards the read of the colon.
  if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() && text[pos + 3] == ':') {
    auto zone_hours = digits(text, pos + 1, 2);
    auto zone_minutes = digits(text, pos + 4, 2);
    if (!zone_hours || !zone_minutes || *zone_hours > 23 || *zone_minutes > 59) {
      return std::nullopt;
    }
    auto offset = hours(*zone_hours) + minutes(*zone_minutes);
    // An eastern zone is ahead of UTC, so its offset is subtracted: 08:00+07:00 is 01:00 UTC.
    return text[pos] == '+' ? when - offset : when + offset;
  }
  return std::nullopt;
}

std::optional<std::string> normalized_iso_time(std::string_view text) {
  auto when = parse_iso_time(text);
  if (!when) return std::nullopt;
  return iso_utc(*when);
}

}  // namespace tavelo::domain
