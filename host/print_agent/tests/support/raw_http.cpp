/*
 * Speaks HTTP over a bare loopback socket, so tests can send requests byte for byte and see the
 * answer as it came. An exchange connects, sends, reads until the peer closes and then splits the
 * text into status line, headers and body. Any failure to connect, send or find a complete head
 * yields an empty result.
 */
#include "support/raw_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "unique_fd.hpp"

namespace tavelo::print_agent::testing {
namespace {

// Returns an empty descriptor when nothing accepts the connection, which callers test as a
// boolean.
UniqueFd connect_loopback(std::uint16_t port) {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return UniqueFd();
  }
  return socket;
}

bool send_text(int socket, std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a SIGPIPE
    // that would end the test process. A send may take only part of the text, hence the loop.
    const ssize_t sent = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string read_until(int socket, std::string_view marker) {
  std::string text;
  char buffer[4096];
  // An empty marker means reading to the end of the stream; find would otherwise match it at once.
  // The returned text may run past the marker.
  while (marker.empty() || text.find(marker) == std::string::npos) {
    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

std::optional<RawAnswer> parse_answer(std::string text) {
  RawAnswer answer;
  constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  // The interim answer has its own blank line, so it must go before the search for the end of the
  // real head.
  if (text.starts_with(kContinue)) {
    answer.got_continue = true;
    text.erase(0, kContinue.size());
  }
  const std::size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos) return std::nullopt;
  std::string_view head = std::string_view(text).substr(0, head_end);
  answer.body = text.substr(head_end + 4);
  std::size_t line_end = head.find("\r\n");
  answer.status_line = std::string(head.substr(0, line_end));
  // Each round drops the previous line with its CRLF. On the last header find gives npos, so
  // substr takes the rest and the loop ends.
  while (line_end != std::string_view::npos) {
    head.remove_prefix(line_end + 2);
    line_end = head.find("\r\n");
    const std::string_view line = head.substr(0, line_end);
    const std::size_t colon = line.find(": ");
    answer.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return answer;
}

}  // namespace

std::optional<RawAnswer> raw_exchange(std::uint16_t port, const std::string& request,
                                      const std::string& held_body) {
  const UniqueFd socket = connect_loopback(port);
  if (!socket || !send_text(socket.get(), request)) return std::nullopt;
  std::string text;
  if (!held_body.empty()) {
    // Kept in front of the later text: it may be the interim answer, or already the final one if
    // the server refuses early.
    text = read_until(socket.get(), "\r\n\r\n");
    if (!send_text(socket.get(), held_body)) return std::nullopt;
  }
  text += read_until(socket.get(), "");
  return parse_answer(std::move(text));
}

bool wait_until_listening(std::uint16_t port) {
  // At most 500 pauses of 10 ms, so about five seconds plus the time spent connecting.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (connect_loopback(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::uint16_t free_loopback_port() {
  const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // The port was left at 0, so the system picked one, and getsockname reveals which. It is
  // released when the socket closes on return.
  socklen_t size = sizeof address;
  ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

}  // namespace tavelo::print_agent::testing
