/*
 * Splits a user's base URL into host, port and path, or gives the reason it is refused. The scheme
 * is checked first, then the rest is cut at the first slash into authority and path, and each part
 * is checked by its own rules. The result is filled in step by step but returned only when every
 * check has passed.
 */
#include "ai/base_url.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text.hpp"

namespace tavelo::ai {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

// Takes unsigned char because std::isalnum is undefined for negative values, which bytes above 127
// can be as plain char.
bool path_char_allowed(unsigned char c) {
  return std::isalnum(c) != 0 ||
         std::string_view("-._~/%!$&'()*+,;=:@").find(static_cast<char>(c)) !=
             std::string_view::npos;
}

}  // namespace

std::expected<BaseUrl, std::string> parse_base_url(const std::string& text) {
  if (text.empty() || text.size() > kMaxUrlLength) return std::unexpected("empty or too long");
  if (lower_ascii(text.substr(0, 8)) != "https://") return std::unexpected("scheme is not https");
  auto rest = text.substr(8);
  if (rest.find_first_of("?#") != std::string::npos) return std::unexpected("query or fragment");
  auto slash = rest.find('/');
  auto authority = rest.substr(0, slash);
  auto path = slash == std::string::npos ? std::string{} : rest.substr(slash);
  // Checked on the authority only, since '@' is allowed in a path.
  if (authority.find('@') != std::string::npos) return std::unexpected("credentials in URL");
  if (authority.find('\\') != std::string::npos) return std::unexpected("backslash in host");

  BaseUrl url;
  std::string port_text;
  // Brackets keep the address's colons apart from the port's: "[::1]:8443" gives host "::1" and
  // port 8443.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string::npos) return std::unexpected("unclosed IPv6 address");
    url.host = authority.substr(1, close - 1);
    auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::unexpected("text after IPv6 address");
      port_text = after.substr(1);
    }
  } else {
    auto colon = authority.find(':');
    url.host = authority.substr(0, colon);
    if (colon != std::string::npos) port_text = authority.substr(colon + 1);
  }
  if (url.host.empty()) return std::unexpected("no host");
  // An empty port, as in "host:", keeps the default 443.
  if (!port_text.empty()) {
    unsigned port = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // The end check refuses "80x", which from_chars would read as 80. Parsing into unsigned lets
    // 70000 be seen and refused before the cast to 16 bits.
    if (ec != std::errc{} || end != port_text.data() + port_text.size() || port == 0 ||
        port > 65535) {
      return std::unexpected("bad port");
    }
    url.port = static_cast<std::uint16_t>(port);
  }
  if (!std::all_of(path.begin(), path.end(), path_char_allowed)) {
    return std::unexpected("bad path character");
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  url.path = path;
  return url;
}

}  // namespace tavelo::ai
