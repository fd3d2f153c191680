#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavelo::opener {

// Glob patterns ("*" is any text) of the addresses the URL opener may hand to the desktop.
std::vector<std::string> default_allow_list();

// "*" stands for any run of characters, everything else matches itself.
bool glob_match(std::string_view pattern, std::string_view text);

// True when the address matches one pattern. The scheme is compared in lower case, as a
// browser would parse it; control characters and spaces are never allowed.
bool is_url_allowed(std::string_view url, const std::vector<std::string>& allow_list);

}  // namespace tavelo::opener
