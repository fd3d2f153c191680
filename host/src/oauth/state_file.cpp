/*
 * Validates, parses and formats the one-line text that holds a sign-in state. Parsing accepts a
 * line only if its number, state and age all pass; formatting checks nothing, so the state must be
 * validated beforehand.
 */
#include "oauth/state_file.hpp"

#include <charconv>

namespace tavelo::oauth {
namespace {

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12x" stops early at the "x" and is refused, as are a minus
  // sign and a number too large for 64 bits.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool is_valid_state(std::string_view state) {
  if (state.size() < 20 || state.size() > 64) return false;
  for (char c : state) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool is_fresh(std::uint64_t created, std::optional<std::uint64_t> now) {
  if (!now) return true;
  // The comparison keeps the unsigned subtraction from wrapping: created 1000 and now 990 gives
  // age 0, not a huge number. With now 1900 the age is 900, still fresh; with 1901 it is stale.
  const std::uint64_t age = *now > created ? *now - created : 0;
  return age <= kFreshSeconds;
}

std::optional<StoredState> parse_state_file(std::string_view content,
                                            std::optional<std::uint64_t> now) {
  const std::string_view trimmed = trim(content);
  // Only the first space splits the line. A second one stays in the state part, where
  // is_valid_state refuses it.
  const auto space = trimmed.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const auto created = parse_seconds(trimmed.substr(0, space));
  const std::string_view state = trimmed.substr(space + 1);
  if (!created || !is_valid_state(state) || !is_fresh(*created, now)) return std::nullopt;
  return StoredState{*created, std::string(state)};
}

std::string format_state_file(const StoredState& stored) {
  return std::to_string(stored.created) + " " + stored.state;
}

}  // namespace tavelo::oauth
