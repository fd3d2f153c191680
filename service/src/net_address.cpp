/*
 * Reads an address into its binary form, IPv4 first and then IPv6, and prints it back in the one
 * spelling inet_ntop uses.
 */
#include "net_address.hpp"

#include <arpa/inet.h>

#include <cstring>

namespace tavelo {

std::optional<std::string> canonical_address(std::string_view text) {
  std::string input(text);
  char buffer[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (inet_pton(AF_INET, input.c_str(), &v4) == 1) {
    return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, input.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    // The last four of the sixteen bytes hold the IPv4 address.
    std::memcpy(&v4, v6.s6_addr + 12, sizeof v4);
    return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
  }
  return inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
}

}  // namespace tavelo
