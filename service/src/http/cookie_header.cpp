/*
 * Takes pairs off the front of the header until one has exactly the wanted name, then copies its
 * value.
 */
#include "http/cookie_header.hpp"

namespace tavelo::http {

std::optional<std::string> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    auto end = header.find(';');
    auto pair = header.substr(0, end);
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
    auto first = pair.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    pair.remove_prefix(first);
    auto eq = pair.find('=');
    // Comparing the position of '=' with the name's length keeps "ab=1" from matching "a".
    if (eq == name.size() && pair.starts_with(name)) return std::string(pair.substr(eq + 1));
  }
  return std::nullopt;
}

}  // namespace tavelo::http
