#pragma once

#include <string>
#include <string_view>

namespace tavelo::print_agent {

// The bytes as UTF-8 text: every ill-formed sequence becomes U+FFFD.
std::string utf8_with_replacements(std::string_view bytes);

}  // namespace tavelo::print_agent
