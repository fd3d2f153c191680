#include "agent_origins.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace tavelo::print_agent {
namespace {

// The app origin, and the forms a web view on other platforms serves the same client under.
constexpr std::array<std::string_view, 3> kHostOrigins = {
    "tavelo-app://localhost", "http://tavelo-app.localhost", "https://tavelo-app.localhost"};
#ifndef TAVELO_WEB_APP_ORIGIN
#error "TAVELO_WEB_APP_ORIGIN names the web edition's origin the client is built with"
#endif
// The hosted web edition the client was built for prints through the agent out of the box.
constexpr std::string_view kBuiltInWebOrigin = TAVELO_WEB_APP_ORIGIN;

std::vector<std::string> split_origin_list(std::string_view list) {
  std::vector<std::string> origins;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) origins.emplace_back(item);
  }
  return origins;
}

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

OriginPolicy origin_policy_from_environment() {
  OriginPolicy policy{{kHostOrigins.begin(), kHostOrigins.end()}};
  policy.trusted_origins.emplace_back(kBuiltInWebOrigin);
  if (const char* added = std::getenv("TAVELO_WEB_ORIGINS")) {
    std::ranges::move(split_origin_list(added), std::back_inserter(policy.trusted_origins));
  }
  return policy;
}

bool is_origin_allowed(std::optional<std::string_view> origin, const OriginPolicy& policy) {
  if (!origin) return true;
  // An allowed origin is echoed into a header, where a control character could end the line.
  if (std::ranges::any_of(*origin, is_control)) return false;
  for (const std::string_view loopback : {"http://localhost", "http://127.0.0.1"}) {
    if (*origin == loopback) return true;
    if (origin->starts_with(loopback) && origin->substr(loopback.size()).starts_with(':')) {
      return true;
    }
  }
  return std::ranges::find(policy.trusted_origins, *origin) != policy.trusted_origins.end();
}

}  // namespace tavelo::print_agent
