#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace tavelo::auth {

// Counts failed attempts per key within a sliding window; a key with `max_failures` failures
// inside the window is refused until the oldest of them ages out.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(std::size_t max_failures, std::chrono::seconds window);

  bool blocked(const std::string& key);
  void record_failure(const std::string& key);
  void forget(const std::string& key);

 private:
  void prune(std::deque<Clock::time_point>& times, Clock::time_point now) const;

  std::size_t max_failures_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>> failures_;
};

}  // namespace tavelo::auth
