/*
 * Turns the service's time limits into durations and, when a test provider is named, parses it
 * into an exact address and port. The provider and its certificate file are accepted only as a
 * pair: either one alone is an error. With neither, the time limits are the only fields changed
 * from their defaults.
 */
#include "ai/outbound_settings.hpp"

#include <arpa/inet.h>

#include <charconv>

namespace tavelo::ai {
namespace {

bool is_loopback(const IpAddress& address) {
  if (address.family() == AF_INET) {
    auto value = ntohl(reinterpret_cast<const sockaddr_in*>(&address.storage)->sin_addr.s_addr);
    return (value >> 24) == 127;
  }
  const auto& bytes = reinterpret_cast<const sockaddr_in6*>(&address.storage)->sin6_addr;
  return IN6_IS_ADDR_LOOPBACK(&bytes);
}

std::expected<OutboundAllowance, std::string> parse_allowance(const std::string& text) {
  // The last colon is the separator, so an IPv6 address keeps its own: "::1:8443" splits into
  // "::1" and "8443".
  auto colon = text.rfind(':');
  if (colon == std::string::npos)
    return std::unexpected("--ai-test-provider: expected address:port");
  auto host = text.substr(0, colon);
  auto port_text = text.substr(colon + 1);
  unsigned port = 0;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // from_chars stops at the first non-digit, so the end is compared to refuse "443x". The range
  // check keeps the later cast to 16 bits lossless.
  if (ec != std::errc{} || end != port_text.data() + port_text.size() || port == 0 ||
      port > 65535) {
    return std::unexpected("--ai-test-provider: bad port: " + port_text);
  }
  // Only a plain numeric address: a name would need a lookup, and the allowance is exact.
  auto numeric = parse_numeric_host(host);
  if (!numeric.address) {
    return std::unexpected("--ai-test-provider: not a numeric address: " + host);
  }
  const auto& address = *numeric.address;
  if (!is_loopback(address)) {
    return std::unexpected("--ai-test-provider: only a loopback address is allowed");
  }
  return OutboundAllowance{address, static_cast<std::uint16_t>(port)};
}

}  // namespace

std::expected<OutboundSettings, std::string> outbound_settings(const Settings& settings) {
  OutboundSettings out;
  out.connect_timeout = std::chrono::seconds(settings.ai_connect_timeout);
  out.first_byte_timeout = std::chrono::seconds(settings.ai_first_byte_timeout);
  out.answer_timeout = std::chrono::seconds(settings.ai_answer_timeout);
  if (settings.ai_test_provider.empty()) {
    if (!settings.ai_test_ca.empty()) {
      return std::unexpected("--ai-test-ca is used only with --ai-test-provider");
    }
    return out;
  }
  if (settings.ai_test_ca.empty()) {
    return std::unexpected("--ai-test-provider needs --ai-test-ca");
  }
  auto allowance = parse_allowance(settings.ai_test_provider);
  if (!allowance) return std::unexpected(allowance.error());
  out.allowance = *allowance;
  out.extra_ca_file = settings.ai_test_ca.string();
  return out;
}

}  // namespace tavelo::ai
