#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo::print_agent::testing {

struct RawAnswer {
  std::string status_line;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;
  bool got_continue = false;  // an interim "100 Continue" came first
};

// Sends `request` as is to 127.0.0.1:`port` and reads until the agent closes the connection.
// With `hold_body`, only the head goes first and the body follows after the interim answer.
std::optional<RawAnswer> raw_exchange(std::uint16_t port, const std::string& request,
                                      const std::string& held_body = "");

// Waits until something accepts connections on 127.0.0.1:`port`.
bool wait_until_listening(std::uint16_t port);

// A port nothing listens on right now.
std::uint16_t free_loopback_port();

}  // namespace tavelo::print_agent::testing
