/*
 * Decides by glob patterns whether an address may be handed to the desktop. Addresses that are
 * empty, lack a scheme or hold spaces or control characters are refused before the patterns are
 * tried; one match is then enough.
 */
#include "opener/opener_allowlist.hpp"

#include <algorithm>
#include <cctype>

#include "app/app_config.hpp"

namespace tavelo::opener {

std::vector<std::string> default_allow_list() {
  using namespace tavelo::config;
  return {
      "mailto:*",
      "tel:*",
      "http://*",
      "https://*",
      std::string(kWebAppOrigin) + "/*",
      std::string(kApiBase) + "/*",
      "https://" + std::string(kGoogleAccountsHost) + "/*",
      std::string(kCursorMcpInstallLink) + "*",
      "https://*." + std::string(kAuthServiceDomain) + "/*",
  };
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point: linear enough for short patterns.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching restarts after it. For
      // "a*c" and "abcc" the star first takes nothing, then "b", which leaves a "c" over, then
      // "bc", and the last "c" completes the match.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool is_url_allowed(std::string_view url, const std::vector<std::string>& allow_list) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // control characters.
  const bool has_control = std::ranges::any_of(
      url, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
  const auto colon = url.find(':');
  if (url.empty() || has_control || colon == std::string_view::npos || colon == 0) return false;
  std::string normalized(url);
  // Only the part before the colon is lowered; host and path keep their case and must match the
  // pattern as written.
  std::transform(normalized.begin(), normalized.begin() + static_cast<std::ptrdiff_t>(colon),
                 normalized.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::any_of(
      allow_list, [&](const std::string& pattern) { return glob_match(pattern, normalized); });
}

}  // namespace tavelo::opener
