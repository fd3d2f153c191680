#pragma once

// Where the service may send a request whose address comes from a user: only to public
// addresses, so that a base URL cannot reach the service's own machine or network.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::ai {

// One numeric address, IPv4 or IPv6.
struct IpAddress {
  sockaddr_storage storage{};

  int family() const { return storage.ss_family; }
  // Numeric text without brackets, e.g. "203.0.113.7" or "2001:db8::1".
  std::string text() const;
  bool operator==(const IpAddress& other) const;
};

// The host part of a URL as a numeric address when it is one: IPv4 in any spelling an
// address parser accepts (dotted, decimal "2130706433", octal "0177.0.0.1", hex "0x7f.1") or
// IPv6 (brackets allowed). A host whose last label is numeric but does not parse is
// `malformed`; a plain name gives nullopt.
struct NumericHost {
  std::optional<IpAddress> address;
  bool malformed = false;
};
NumericHost parse_numeric_host(const std::string& host);

// False for loopback, unspecified, private, shared, link-local (cloud metadata included),
// multicast, documentation and reserved ranges. An IPv6 form that embeds an IPv4 address
// (mapped, translated, compatible, NAT64, 6to4, Teredo) is judged by the address it embeds.
bool is_public_address(const IpAddress& address);

enum class HostRefusal {
  malformed,     // not a usable host name or address
  forbidden,     // resolves to an address that is not public
  unresolvable,  // name lookup failed
};

// The one address a test run may reach in spite of the rules: an exact address and port.
struct OutboundAllowance {
  std::optional<IpAddress> address;
  std::uint16_t port = 0;
};

// Resolves `host` and checks every address it resolves to; any forbidden address refuses the
// host, so that a name cannot mix a public and a private answer. Names under "localhost" are
// refused without a lookup. Answers the addresses to connect to, in resolver order.
std::expected<std::vector<IpAddress>, HostRefusal> resolve_public_host(
    const std::string& host, std::uint16_t port, const OutboundAllowance& allowance);

}  // namespace tavelo::ai
