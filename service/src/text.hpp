#pragma once

// Small text helpers shared by the service's modules.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavelo {

// ASCII lower case; other bytes (UTF-8 included) stay as they are.
std::string lower_ascii(std::string text);

// The longest prefix of at most `max_bytes` bytes that does not split a UTF-8 character.
std::string utf8_prefix_bytes(std::string_view text, std::size_t max_bytes);

// The first `max_chars` characters (UTF-8 code points).
std::string utf8_prefix_chars(std::string_view text, std::size_t max_chars);

}  // namespace tavelo
