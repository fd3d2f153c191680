/*
 * Formats system clock times as fixed-width UTC text, which the stores save and compare as plain
 * strings.
 */
#include "clock.hpp"

#include <array>
#include <cstdio>
#include <ctime>

namespace tavelo {

std::string iso_utc(SystemTime when) {
  using namespace std::chrono;
  auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
  auto seconds = static_cast<std::time_t>(millis / 1000);
  auto rest = static_cast<int>(millis % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and
  // rest -1, corrected to second -1 and rest 999, or 23:59:59.999.
  if (rest < 0) {
    rest += 1000;
    seconds -= 1;
  }
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, rest);
  return text.data();
}

std::string now_iso_utc() { return iso_utc(std::chrono::system_clock::now()); }

}  // namespace tavelo
