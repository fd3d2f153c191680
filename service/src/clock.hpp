#pragma once

#include <chrono>
#include <string>

namespace tavelo {

using SystemTime = std::chrono::system_clock::time_point;

// ISO 8601 UTC with milliseconds ("2026-01-31T09:05:00.123Z"); texts in this form sort by time.
std::string iso_utc(SystemTime when);
std::string now_iso_utc();

}  // namespace tavelo
