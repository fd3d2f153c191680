#pragma once

// A TCP proxy on loopback that holds every chunk it passes on for a fixed time, one way: the
// database one network hop away on a machine where the kernel's packet delay module is not
// available. Chunks keep their order and are not held up by the ones before them beyond their
// own delay, so statements a client sends together still travel together.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavelo::bench {

class DelayProxy {
 public:
  // Listens on a free loopback port and passes each connection on to `upstream_port`.
  DelayProxy(int upstream_port, std::chrono::microseconds one_way);
  ~DelayProxy();
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;

  int port() const { return port_; }

 private:
  struct Link;
  void accept_loop();

  int upstream_port_;
  std::chrono::microseconds one_way_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex links_mutex_;
  std::vector<std::unique_ptr<Link>> links_;
};

}  // namespace tavelo::bench
