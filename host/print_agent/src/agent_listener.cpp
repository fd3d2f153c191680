#include "agent_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "agent_routes.hpp"
#include "chunked_body.hpp"
#include "relay.hpp"

namespace tavelo::print_agent {
namespace {

constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr int kListenBacklog = 64;
// A caller that stalls mid-request must not hold the one listener thread for long.
constexpr timeval kSocketTimeout{.tv_sec = 10, .tv_usec = 0};
constexpr std::string_view kHeadEnd = "\r\n\r\n";

void send_all(int socket, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;  // the caller went away; nothing to do about it
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Reads until the head is complete; `received` keeps any body bytes that came with it.
std::optional<std::size_t> read_head(int socket, std::string& received) {
  char buffer[4096];
  while (true) {
    const std::size_t end = received.find(kHeadEnd);
    if (end != std::string::npos) return end;
    if (received.size() > kMaxHeadBytes) return std::nullopt;
    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    received.append(buffer, static_cast<std::size_t>(count));
  }
}

// Reads the rest of a body of known length; a read error ends the reading with what has
// arrived.
void read_body(int socket, std::string& body, std::size_t length) {
  char buffer[16384];
  while (body.size() < length) {
    const std::size_t wanted = std::min(sizeof buffer, length - body.size());
    const ssize_t count = ::recv(socket, buffer, wanted, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    body.append(buffer, static_cast<std::size_t>(count));
  }
}

// Reads a chunked body to its last chunk; a read error ends it with what has been decoded.
ChunkedBody::Status read_chunked_body(int socket, std::string_view arrived, ChunkedBody& body) {
  ChunkedBody::Status status = body.feed(arrived);
  char buffer[16384];
  while (status == ChunkedBody::Status::need_more) {
    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    status = body.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
  }
  return status;
}

// Fills in the request's body for the routes that read one. An answer when the body cannot
// be taken: malformed chunks or more than kMaxBodyBytes.
std::optional<AgentAnswer> receive_body(int socket, HttpRequest& request,
                                        std::string_view arrived) {
  if (!reads_body(request)) return std::nullopt;
  const BodyFraming framing = body_framing(request).value_or(BodyFraming{});
  const std::size_t have = framing.chunked ? 0 : std::min(arrived.size(), framing.length);
  if ((framing.chunked || have < framing.length) && expects_continue(request)) {
    send_all(socket, kContinueAnswer);
  }
  if (!framing.chunked) {
    request.body = std::string(arrived.substr(0, have));
    read_body(socket, request.body, framing.length);
    return std::nullopt;
  }
  ChunkedBody chunked(kMaxBodyBytes);
  switch (read_chunked_body(socket, arrived, chunked)) {
    case ChunkedBody::Status::malformed:
      return malformed_request_answer();
    case ChunkedBody::Status::too_large:
      return oversized_body_answer(request);
    case ChunkedBody::Status::need_more:
    case ChunkedBody::Status::complete:
      break;
  }
  request.body = chunked.body();
  return std::nullopt;
}

// Closing with unread input would reset the connection and could destroy the answer in
// flight, so the caller's remaining bytes are read away first, for a short while.
void finish_connection(int socket) {
  ::shutdown(socket, SHUT_WR);
  constexpr timeval kLingerTimeout{.tv_sec = 1, .tv_usec = 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kLingerTimeout, sizeof kLingerTimeout);
  char buffer[16384];
  std::size_t discarded = 0;
  while (discarded < 2 * kMaxBodyBytes) {
    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    if (count <= 0) return;
    discarded += static_cast<std::size_t>(count);
  }
}

void serve_connection(int socket, const JobSender& jobs, const OriginPolicy& policy) {
  std::string received;
  const std::optional<std::size_t> head_end = read_head(socket, received);
  if (!head_end) {
    if (!received.empty()) send_all(socket, serialize_answer(malformed_request_answer()));
    return;
  }
  std::optional<HttpRequest> request =
      parse_request_head(std::string_view(received).substr(0, *head_end));
  if (!request) {
    send_all(socket, serialize_answer(malformed_request_answer()));
    return;
  }
  if (auto early = answer_before_body(*request, policy)) {
    send_all(socket, serialize_answer(*early));
    return;
  }
  if (auto refused = receive_body(socket, *request,
                                  std::string_view(received).substr(*head_end + kHeadEnd.size()))) {
    send_all(socket, serialize_answer(*refused));
    return;
  }
  const AgentAnswer answer =
      handle_agent_request(*request, policy, [&](Operation operation) -> std::optional<Reply> {
        auto reply = dispatch(jobs, std::move(operation));
        if (!reply) return std::nullopt;
        return std::move(*reply);
      });
  send_all(socket, serialize_answer(answer));
}

}  // namespace

std::uint16_t agent_port_from_environment() {
  const char* configured = std::getenv("TAVELO_PRINT_AGENT_PORT");
  if (configured == nullptr) return kDefaultAgentPort;
  const std::string_view text(configured);
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return kDefaultAgentPort;
  }
  return port;
}

std::optional<ListeningSocket> listen_on_loopback(std::uint16_t port) {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return std::nullopt;
  const int reuse = 1;
  ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.get(), kListenBacklog) != 0) {
    return std::nullopt;
  }
  socklen_t size = sizeof address;
  ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ListeningSocket{.socket = std::move(socket), .port = ntohs(address.sin_port)};
}

void serve_agent(ListeningSocket listener, JobSender jobs, OriginPolicy policy) {
  while (true) {
    UniqueFd connection(::accept4(listener.socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) {
      // Out of descriptors or memory: give the process a moment instead of spinning.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      continue;
    }
    ::setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, &kSocketTimeout, sizeof kSocketTimeout);
    ::setsockopt(connection.get(), SOL_SOCKET, SO_SNDTIMEO, &kSocketTimeout, sizeof kSocketTimeout);
    serve_connection(connection.get(), jobs, policy);
    finish_connection(connection.get());
  }
}

}  // namespace tavelo::print_agent
