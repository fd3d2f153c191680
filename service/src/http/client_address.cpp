/*
 * Picks the address that per-client limits count by, flattening the forwarding headers into one
 * list and reading it from the right. A further step is taken only while the address held so far
 * is in the trusted list.
 */
#include "http/client_address.hpp"

#include <algorithm>
#include <vector>

#include "net_address.hpp"

namespace tavelo::http {
namespace {

// Every entry of every X-Forwarded-For header, in the order the hops appended them.
std::vector<std::string> forwarded_chain(const httplib::Request& req) {
  std::vector<std::string> chain;
  auto count = req.get_header_value_count("X-Forwarded-For");
  for (std::size_t i = 0; i < count; ++i) {
    auto value = req.get_header_value("X-Forwarded-For", i);
    std::size_t start = 0;
    // The <= gives an empty value, or the end of "a,", one blank item; start then passes the size
    // and ends the loop.
    while (start <= value.size()) {
      auto comma = std::min(value.find(',', start), value.size());
      auto item = value.substr(start, comma - start);
      auto first = item.find_first_not_of(" \t");
      auto last = item.find_last_not_of(" \t");
      chain.push_back(first == std::string::npos ? "" : item.substr(first, last - first + 1));
      start = comma + 1;
    }
  }
  return chain;
}

}  // namespace

std::string client_address(const httplib::Request& req, const Settings& settings) {
  auto peer = canonical_address(req.remote_addr).value_or(req.remote_addr);
  const auto& trusted = settings.trusted_proxies;
  auto is_trusted = [&trusted](const std::string& address) {
    return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
  };
  if (!is_trusted(peer)) return peer;
  auto chain = forwarded_chain(req);
  auto client = peer;
  // With trusted peer P, trusted Q and the chain "X, Y, Q", the walk takes Q, then Y, and stops at
  // Y as it is not trusted.
  for (auto it = chain.rbegin(); it != chain.rend() && is_trusted(client); ++it) {
    auto address = canonical_address(*it);
    if (!address) break;
    client = *address;
  }
  return client;
}

}  // namespace tavelo::http
