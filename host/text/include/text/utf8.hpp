#pragma once

#include <string>
#include <string_view>

namespace tavelo::text {

// Returns the bytes as valid UTF-8: each maximal invalid subsequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace tavelo::text
