/*
 * Decides which addresses a user-supplied host may lead to, and returns them only when each one
 * passes. resolve_public_host first tries to read the host as a numeric address; only a plain name
 * goes on to the character checks and the system resolver. Both routes end in checked, which
 * accepts an address that is public or matches the single allowance. IPv6 forms that carry an IPv4
 * address are unpacked and judged by the IPv4 table. Callers should connect to the returned
 * addresses, because looking the name up again could give a different answer.
 */
#include "ai/address_check.hpp"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "text.hpp"

namespace tavelo::ai {
namespace {

// base is in host byte order, as ip4 builds it, and bits is the prefix length.
struct Ipv4Range {
  std::uint32_t base;
  int bits;
};

constexpr std::uint32_t ip4(int a, int b, int c, int d) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

// A new range needs the 16 raised too, as an extra initializer does not compile.
constexpr std::array<Ipv4Range, 16> kForbiddenIpv4 = {{
    {ip4(0, 0, 0, 0), 8},        // "this network"
    {ip4(10, 0, 0, 0), 8},       // private
    {ip4(100, 64, 0, 0), 10},    // shared address space (carrier NAT, some metadata services)
    {ip4(127, 0, 0, 0), 8},      // loopback
    {ip4(169, 254, 0, 0), 16},   // link-local, cloud metadata
    {ip4(172, 16, 0, 0), 12},    // private
    {ip4(192, 0, 0, 0), 24},     // protocol assignments
    {ip4(192, 0, 2, 0), 24},     // documentation
    {ip4(192, 88, 99, 0), 24},   // 6to4 relay
    {ip4(192, 168, 0, 0), 16},   // private
    {ip4(198, 18, 0, 0), 15},    // benchmarking
    {ip4(198, 51, 100, 0), 24},  // documentation
    {ip4(203, 0, 113, 0), 24},   // documentation
    {ip4(224, 0, 0, 0), 4},      // multicast
    {ip4(240, 0, 0, 0), 4},      // reserved and broadcast
    {ip4(255, 255, 255, 255), 32},
}};

bool in_range(std::uint32_t value, const Ipv4Range& range) {
  std::uint32_t mask = range.bits == 0 ? 0 : ~std::uint32_t{0} << (32 - range.bits);
  return (value & mask) == (range.base & mask);
}

bool is_public_ipv4(std::uint32_t value) {
  return std::none_of(kForbiddenIpv4.begin(), kForbiddenIpv4.end(),
                      [value](const Ipv4Range& r) { return in_range(value, r); });
}

// Turns four network-order bytes into the host-order value the table uses, whatever the machine's
// endianness.
std::uint32_t ipv4_at(const std::uint8_t* bytes) {
  return ip4(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The caller must supply at least as many bytes as the prefix has.
bool starts_with(const std::uint8_t* bytes, std::initializer_list<std::uint8_t> prefix) {
  return std::equal(prefix.begin(), prefix.end(), bytes);
}

bool all_zero(const std::uint8_t* bytes, std::size_t n) {
  return std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0; });
}

// The IPv4 address an IPv6 address carries, for every form a network may route to it:
// IPv4-mapped (::ffff:0:0/96), IPv4-translated (::ffff:0:0:0/96), IPv4-compatible (::/96, so
// "::" and "::1" become 0.0.0.0 and 0.0.0.1), NAT64's well-known prefix (64:ff9b::/96), 6to4
// (2002::/16) and Teredo (2001::/32, whose client address is stored inverted). Teredo also names
// its server; both must be public.
std::vector<std::uint32_t> embedded_ipv4(const std::uint8_t* b) {
  if (all_zero(b, 10) && b[10] == 0xff && b[11] == 0xff) return {ipv4_at(b + 12)};
  if (all_zero(b, 8) && b[8] == 0xff && b[9] == 0xff && all_zero(b + 10, 2)) {
    return {ipv4_at(b + 12)};
  }
  if (all_zero(b, 12)) return {ipv4_at(b + 12)};
  if (starts_with(b, {0x00, 0x64, 0xff, 0x9b}) && all_zero(b + 4, 8)) return {ipv4_at(b + 12)};
  // 6to4 keeps the IPv4 address right after its prefix: 2002:7f00:1:: gives 127.0.0.1.
  if (starts_with(b, {0x20, 0x02})) return {ipv4_at(b + 2)};
  if (starts_with(b, {0x20, 0x01, 0x00, 0x00})) {
    std::uint8_t client[4] = {static_cast<std::uint8_t>(~b[12]), static_cast<std::uint8_t>(~b[13]),
                              static_cast<std::uint8_t>(~b[14]), static_cast<std::uint8_t>(~b[15])};
    return {ipv4_at(b + 4), ipv4_at(client)};
  }
  return {};
}

bool is_public_ipv6(const std::uint8_t* b) {
  auto embedded = embedded_ipv4(b);
  // A carried address settles the verdict here, so the range tests below see only addresses
  // without one. 2002:a00:1:: is refused because it holds 10.0.0.1.
  if (!embedded.empty()) return std::all_of(embedded.begin(), embedded.end(), is_public_ipv4);
  // The rest of NAT64's 64:ff9b::/32, local-use 64:ff9b:1::/48 included, places the IPv4
  // address wherever the local network's prefix length puts it: never public.
  if (starts_with(b, {0x00, 0x64, 0xff, 0x9b})) return false;
  // The mask ignores the lowest bit, so fc and fd both match, which is fc00::/7.
  if ((b[0] & 0xfe) == 0xfc) return false;                        // unique local
  // Only the top two bits of the second byte count: fe80 to febf match here, fec0 to feff on the
  // next line.
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;        // link-local
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) return false;        // site-local
  if (b[0] == 0xff) return false;                                 // multicast
  if (starts_with(b, {0x20, 0x01, 0x0d, 0xb8})) return false;     // documentation
  // Covers 2001::/23, where the third byte is 00 or 01. Teredo's 2001::/32 has already been
  // decided above.
  if (starts_with(b, {0x20, 0x01}) && b[2] < 0x02) return false;  // ORCHID, other assignments
  if (starts_with(b, {0x01, 0x00}) && all_zero(b + 2, 6)) return false;  // discard
  return true;
}

// A label such as "1", "0177" or "0x7f" makes the host an IPv4 address in URL parsing.
bool is_number_label(const std::string& label) {
  if (label.empty()) return false;
  if (label.size() > 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
    return std::all_of(label.begin() + 2, label.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
  }
  // A bare prefix is too short for the branch above, and the digit test below would reject its x.
  if (label == "0x" || label == "0X") return true;
  return std::all_of(label.begin(), label.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Only family and address are set; the port stays zero from IpAddress's initializer.
IpAddress from_ipv4(const in_addr& addr) {
  IpAddress out;
  auto* sin = reinterpret_cast<sockaddr_in*>(&out.storage);
  sin->sin_family = AF_INET;
  sin->sin_addr = addr;
  return out;
}

IpAddress from_ipv6(const in6_addr& addr) {
  IpAddress out;
  auto* sin6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
  sin6->sin6_family = AF_INET6;
  sin6->sin6_addr = addr;
  return out;
}

// Every family other than AF_INET is read as IPv6, so callers must filter first, as the resolver
// loop does.
IpAddress from_sockaddr(const sockaddr* sa) {
  if (sa->sa_family == AF_INET)
    return from_ipv4(reinterpret_cast<const sockaddr_in*>(sa)->sin_addr);
  return from_ipv6(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr);
}

bool is_allowed(const IpAddress& address, std::uint16_t port, const OutboundAllowance& allowance) {
  return allowance.address && *allowance.address == address && allowance.port == port;
}

std::expected<std::vector<IpAddress>, HostRefusal> checked(std::vector<IpAddress> addresses,
                                                           std::uint16_t port,
                                                           const OutboundAllowance& allowance) {
  // Without this test the loop below would run zero times and an empty list would count as
  // accepted.
  if (addresses.empty()) return std::unexpected(HostRefusal::unresolvable);
  for (const auto& address : addresses) {
    if (!is_public_address(address) && !is_allowed(address, port, allowance)) {
      return std::unexpected(HostRefusal::forbidden);
    }
  }
  return addresses;
}

}  // namespace

// INET6_ADDRSTRLEN is large enough for either family, and the zeroed buffer gives an empty string
// should inet_ntop fail.
std::string IpAddress::text() const {
  char buffer[INET6_ADDRSTRLEN] = {};
  if (family() == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr, buffer,
              sizeof buffer);
  } else {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr, buffer,
              sizeof buffer);
  }
  return buffer;
}

// Port, flow and scope fields are ignored, which lets the resolver loop drop duplicates by address
// alone.
bool IpAddress::operator==(const IpAddress& other) const {
  if (family() != other.family()) return false;
  if (family() == AF_INET) {
    return reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in*>(&other.storage)->sin_addr.s_addr;
  }
  return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr,
                     &reinterpret_cast<const sockaddr_in6*>(&other.storage)->sin6_addr,
                     sizeof(in6_addr)) == 0;
}

NumericHost parse_numeric_host(const std::string& raw) {
  std::string host = raw;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    in6_addr addr6{};
    if (inet_pton(AF_INET6, host.c_str(), &addr6) == 1) return {from_ipv6(addr6), false};
    return {std::nullopt, true};
  }
  // Neither a host name nor an IPv4 address contains a colon, so such a host is IPv6 or malformed.
  if (host.find(':') != std::string::npos) {
    in6_addr addr6{};
    if (inet_pton(AF_INET6, host.c_str(), &addr6) == 1) return {from_ipv6(addr6), false};
    return {std::nullopt, true};
  }
  // A trailing dot marks a fully qualified name; dropping it keeps "127.0.0.1." recognisable as
  // numeric.
  if (!host.empty() && host.back() == '.') host.pop_back();
  auto dot = host.rfind('.');
  auto last = dot == std::string::npos ? host : host.substr(dot + 1);
  // Only the last label decides: "1.example" is left as a name, while "example.1" goes on to
  // inet_aton and comes back malformed.
  if (!is_number_label(last)) return {};
  in_addr addr{};
  // inet_aton reads every classic spelling: 1 to 4 parts, each decimal, octal or hex.
  if (inet_aton(host.c_str(), &addr) == 0) return {std::nullopt, true};
  return {from_ipv4(addr), false};
}

bool is_public_address(const IpAddress& address) {
  if (address.family() == AF_INET) {
    // The table holds host-order values and sin_addr is in network order, so it must be swapped
    // first. The IPv6 check works on raw bytes and needs no swap.
    return is_public_ipv4(
        ntohl(reinterpret_cast<const sockaddr_in*>(&address.storage)->sin_addr.s_addr));
  }
  if (address.family() == AF_INET6) {
    return is_public_ipv6(
        reinterpret_cast<const sockaddr_in6*>(&address.storage)->sin6_addr.s6_addr);
  }
  // A default-constructed address has neither family and is refused.
  return false;
}

std::expected<std::vector<IpAddress>, HostRefusal> resolve_public_host(
    const std::string& host, std::uint16_t port, const OutboundAllowance& allowance) {
  if (host.empty() || host.size() > 253) return std::unexpected(HostRefusal::malformed);
  auto numeric = parse_numeric_host(host);
  if (numeric.malformed) return std::unexpected(HostRefusal::malformed);
  if (numeric.address) return checked({*numeric.address}, port, allowance);

  auto name = lower_ascii(host);
  // The host is known to be non-empty, so back() is valid. After the pop, "localhost." meets the
  // localhost test below, and "." becomes empty and is malformed.
  if (name.back() == '.') name.pop_back();
  bool name_chars = std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.';
  });
  if (name.empty() || !name_chars) return std::unexpected(HostRefusal::malformed);
  if (name == "localhost" || name.ends_with(".localhost")) {
    return std::unexpected(HostRefusal::forbidden);
  }

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Fixing the socket type keeps getaddrinfo from listing an address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    return std::unexpected(HostRefusal::unresolvable);
  }
  // Frees the resolver's list on each return path from here on; the addresses collected are copies
  // and outlive it.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
  std::vector<IpAddress> addresses;
  for (auto* item = found; item != nullptr; item = item->ai_next) {
    if (item->ai_family != AF_INET && item->ai_family != AF_INET6) continue;
    auto address = from_sockaddr(item->ai_addr);
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
      addresses.push_back(address);
    }
  }
  return checked(std::move(addresses), port, allowance);
}

}  // namespace tavelo::ai
