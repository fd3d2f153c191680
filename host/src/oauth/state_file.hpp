#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::oauth {

inline constexpr std::string_view kStateFileName = "oauth-state.txt";
inline constexpr std::uint64_t kFreshSeconds = 900;

// 20 to 64 characters, each an ASCII letter, digit or "-".
bool is_valid_state(std::string_view state);

struct StoredState {
  std::uint64_t created = 0;  // seconds since the Unix epoch
  std::string state;
};

// Fresh for 900 seconds; a creation time in the future counts as age 0, and when the clock
// reads earlier than the epoch (`now` empty) every state counts as fresh.
bool is_fresh(std::uint64_t created, std::optional<std::uint64_t> now);

// Reads the file content "<seconds> <state>" (white space around it trimmed, one leading
// "+" on the number allowed). Nothing when it is malformed, invalid or no longer fresh.
std::optional<StoredState> parse_state_file(std::string_view content,
                                            std::optional<std::uint64_t> now);

// The file content for a state: the creation time in decimal, one space, the state.
std::string format_state_file(const StoredState& stored);

}  // namespace tavelo::oauth
