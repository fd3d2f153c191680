/*
 * Carries HTTP over one accepted socket and limits how long a slow client can hold it. The caller
 * waits for a request, calls begin_request to reset the clock and the byte count, and then reads;
 * each wait for more data is cut to read_budget. Reads go through a small buffer, and bytes left
 * in it count as readable before the socket is polled.
 */
#include "http/request_stream.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavelo::http {
namespace {

using std::chrono::milliseconds;

bool ready(socket_t sock, short events, milliseconds wait) {
  pollfd fd{sock, events, 0};
  int count = 0;
  do {
    count = ::poll(&fd, 1, static_cast<int>(wait.count()));
  } while (count < 0 && errno == EINTR);
  // A hang-up or error counts as ready, so that the recv or send that follows reports it at once
  // instead of after the full wait.
  return count > 0 && (fd.revents & (events | POLLHUP | POLLERR)) != 0;
}

void numeric_address(const sockaddr_storage& address, socklen_t length, std::string& ip,
                     int& port) {
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> service{};
  // The numeric flags avoid a name lookup and make the port plain digits for atoi. On failure ip
  // and port keep the values they had.
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host.data();
    port = std::atoi(service.data());
  }
}

}  // namespace

bool RequestStream::wait_for_request(milliseconds idle, const std::function<bool()>& stopped) {
  // The previous read may already have fetched the start of the next request; poll would not see
  // those bytes.
  if (buffered_begin_ < buffered_end_) return true;
  // In slices, so that a service that stops does not wait for its idle connections.
  constexpr milliseconds kSlice{100};
  auto until = Clock::now() + idle;
  while (!stopped()) {
    auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left <= milliseconds::zero()) return false;
    if (ready(sock_, POLLIN, std::min(left, kSlice))) return true;
  }
  return false;
}

void RequestStream::begin_request() {
  started_ = Clock::now();
  received_ = 0;
}

milliseconds RequestStream::read_budget() const {
  // With the default pace, 229,376 received bytes are 163,840 over the free 65,536 and earn 10,000
  // ms, so the deadline is 20 s after the start. At 17 s the budget is 3 s; at 5 s it is held to
  // the 5 s read time-out. The comparison also keeps the unsigned subtraction from wrapping.
  auto earned = received_ > pace_.free_bytes
                    ? milliseconds((received_ - pace_.free_bytes) * 1000 / pace_.bytes_per_second)
                    : milliseconds::zero();
  auto deadline = started_ + std::min(pace_.allowance + earned, pace_.longest);
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return std::clamp(left, milliseconds::zero(), pace_.read_timeout);
}

bool RequestStream::is_readable() const {
  if (buffered_begin_ < buffered_end_) return true;
  auto budget = read_budget();
  return budget > milliseconds::zero() && ready(sock_, POLLIN, budget);
}

bool RequestStream::is_writable() const {
  if (!ready(sock_, POLLOUT, pace_.write_timeout)) return false;
  // A peer that closed its end shows as readable with nothing to read.
  char probe = 0;
  // MSG_PEEK leaves the byte for the next read, and MSG_DONTWAIT keeps the probe from blocking.
  // Only a result of 0, an orderly close, makes the stream unwritable here.
  return !ready(sock_, POLLIN, milliseconds::zero()) ||
         ::recv(sock_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
  if (buffered_begin_ == buffered_end_) {
    if (!is_readable()) {
      // Stays set for the life of the stream; begin_request does not clear it.
      timed_out_ = true;
      return -1;
    }
    ssize_t got = 0;
    do {
      got = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
    } while (got < 0 && errno == EINTR);
    // A closed or failed connection is passed on as it is, without being marked as timed out.
    if (got <= 0) return got;
    received_ += static_cast<std::size_t>(got);
    buffered_begin_ = 0;
    buffered_end_ = static_cast<std::size_t>(got);
  }
  // May return less than asked for. A read of 10 bytes from a full buffer copies 10 and moves the
  // start to 10, and the next read needs no system call.
  auto count = std::min(size, buffered_end_ - buffered_begin_);
  std::memcpy(ptr, buffer_.data() + buffered_begin_, count);
  buffered_begin_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
  if (!ready(sock_, POLLOUT, pace_.write_timeout)) return -1;
  ssize_t sent = 0;
  do {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would end the
    // process by default. Fewer bytes than `size` may be sent.
    sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, ip, port);
  }
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, ip, port);
  }
}

}  // namespace tavelo::http
