#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

namespace tavelo::http {

// How long a client may take to send one request (head and body). A fixed allowance covers
// the head and a small body; a large body earns more time by arriving at a minimum rate, up to
// an overall bound. The per-read time-out alone would let a client that sends a byte now and
// then hold its connection's thread for ever.
struct RequestPace {
  std::chrono::milliseconds allowance{10'000};
  std::size_t free_bytes = 64 * 1024;        // the head and small bodies
  std::size_t bytes_per_second = 16 * 1024;  // what the rest must keep up
  std::chrono::milliseconds longest{600'000};
  std::chrono::milliseconds read_timeout{5'000};  // one read that gets nothing
  std::chrono::milliseconds write_timeout{5'000};
};

// One accepted connection as the HTTP library reads and writes it, with reads bounded by a
// RequestPace from the first byte of each request.
class RequestStream : public httplib::Stream {
 public:
  RequestStream(socket_t sock, RequestPace pace) : sock_(sock), pace_(pace) {}

  // Waits up to `idle` for the next request to begin; false when none came, the peer left or
  // `stopped` turned true.
  bool wait_for_request(std::chrono::milliseconds idle, const std::function<bool()>& stopped);
  // Starts the clock of the request about to be read.
  void begin_request();
  // Whether a read found nothing in time: the connection is not worth another request.
  bool timed_out() const { return timed_out_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  using Clock = std::chrono::steady_clock;

  // How long the next read may wait: the per-read time-out or what is left of the request's
  // time, whichever is shorter; zero once the request's time is up.
  std::chrono::milliseconds read_budget() const;

  socket_t sock_;
  RequestPace pace_;
  Clock::time_point started_{};
  std::size_t received_ = 0;
  bool timed_out_ = false;
  std::array<char, 4096> buffer_{};
  std::size_t buffered_begin_ = 0;
  std::size_t buffered_end_ = 0;
};

}  // namespace tavelo::http
