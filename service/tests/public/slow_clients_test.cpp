// Clients that send their request a line at a time, slowly, neither hold back other requests
// nor keep their connections for ever.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "service_process.hpp"

namespace tavelo::testing {
namespace {

using namespace std::chrono_literals;

// A connection whose head never ends: one more header line each time drip() is called.
class Dripper {
 public:
  explicit Dripper(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    send_text("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  ~Dripper() { ::close(fd_); }
  Dripper(const Dripper&) = delete;
  Dripper& operator=(const Dripper&) = delete;

  bool connected() const { return connected_; }
  int fd() const { return fd_; }
  void drip() { send_text("X-Drip: " + std::to_string(++lines_) + "\r\n"); }

 private:
  void send_text(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }

  int fd_;
  bool connected_ = false;
  int lines_ = 0;
};

TEST(SlowClients, DripFedRequestsDoNotHoldBackOthersAndAreCut) {
  ServiceProcess service;
  constexpr int kSlowClients = 40;
  std::vector<std::unique_ptr<Dripper>> drippers;
  for (int n = 0; n < kSlowClients; ++n) {
    drippers.push_back(std::make_unique<Dripper>(service.api_port()));
    ASSERT_TRUE(drippers.back()->connected());
  }

  // The slow clients drip a line a second for up to 40 s, far longer than the answer below
  // may take, and stop early once the service has closed every one of them.
  std::vector<bool> closed(kSlowClients, false);
  auto dripping = std::async(std::launch::async, [&] {
    auto until = std::chrono::steady_clock::now() + 40s;
    int open = kSlowClients;
    while (open > 0 && std::chrono::steady_clock::now() < until) {
      std::vector<pollfd> fds;
      for (const auto& d : drippers) fds.push_back({d->fd(), POLLIN, 0});
      // Waiting here paces the drip; a service that closes a connection wakes it early.
      ::poll(fds.data(), fds.size(), 1000);
      for (int n = 0; n < kSlowClients; ++n) {
        if (closed[n]) continue;
        char buffer[512];
        if ((fds[n].revents & (POLLIN | POLLHUP | POLLERR)) &&
            ::recv(drippers[n]->fd(), buffer, sizeof(buffer), MSG_DONTWAIT) <= 0) {
          closed[n] = true;
          --open;
          continue;
        }
        drippers[n]->drip();
      }
    }
    return open;
  });

  auto client = service.api();
  client.set_read_timeout(20, 0);
  auto answer = client.Get("/");
  ASSERT_TRUE(answer) << "no answer while slow clients were connected: "
                      << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(dripping.get(), 0) << "slow clients the service never cut off";
}

}  // namespace
}  // namespace tavelo::testing
