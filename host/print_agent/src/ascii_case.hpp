#pragma once

#include <string>
#include <string_view>

namespace tavelo::print_agent {

// Case folding of ASCII letters only; other bytes stay as they are.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

}  // namespace tavelo::print_agent
