#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace tavelo::ai {

// A provider's base URL as the user gave it: "https" only, no user name or password, no
// query or fragment.
struct BaseUrl {
  std::string host;  // as written, IPv6 without brackets
  std::uint16_t port = 443;
  std::string path;  // without a trailing slash; empty for the host alone
};

// Fails with an English reason; the caller answers "invalid_base_url".
std::expected<BaseUrl, std::string> parse_base_url(const std::string& text);

}  // namespace tavelo::ai
