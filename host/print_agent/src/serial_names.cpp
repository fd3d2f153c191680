/*
 * Decides by name alone which directory entries count as printers and builds readable names for
 * them, with one rule set for macOS and one for Linux. It opens no device and keeps no state.
 */
#include "serial_names.hpp"

#include <algorithm>
#include <array>

#include "ascii_case.hpp"

namespace tavelo::print_agent {
namespace {

// Plain ranges keep the locale out of the decision and accept negative char values, which the
// <cctype> functions do not.
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace macos {

constexpr std::string_view kOutgoingPrefix = "cu.";

bool is_thermal_serial_name(std::string_view entry) {
  if (entry.size() <= 2 || !entry.starts_with(kOutgoingPrefix)) return false;
  static constexpr std::array<std::string_view, 5> kHints = {"printer", "thermal", "receipt", "pos",
                                                             "bluetooth"};
  const std::string lowered = ascii_lower(entry);
  return std::ranges::any_of(
      kHints, [&](std::string_view hint) { return lowered.find(hint) != std::string::npos; });
}

std::string display_name(std::string_view entry) {
  while (entry.starts_with(kOutgoingPrefix)) entry.remove_prefix(kOutgoingPrefix.size());
  std::string name;
  name.reserve(entry.size() + 8);
  char previous = '\0';
  for (char c : entry) {
    // Only a capital right after a lower-case letter gets a space, so "BlueTooth" is split and
    // "RPP02N" stays whole.
    if (is_ascii_upper(c) && is_ascii_lower(previous)) name.push_back(' ');
    name.push_back(c == '-' || c == '_' ? ' ' : c);
    previous = c;
  }
  return name;
}

}  // namespace macos

namespace linux_rfcomm {

constexpr std::string_view kRfcommPrefix = "rfcomm";

bool is_thermal_serial_name(std::string_view entry) {
  if (!entry.starts_with(kRfcommPrefix)) return false;
  const std::string_view number = entry.substr(kRfcommPrefix.size());
  // all_of is true for an empty range, so a bare "rfcomm" needs its own check.
  return !number.empty() && std::ranges::all_of(number, is_ascii_digit);
}

std::string display_name(std::string_view entry) {
  return "Printer Bluetooth (" + std::string(entry) + ")";
}

}  // namespace linux_rfcomm
}  // namespace tavelo::print_agent
