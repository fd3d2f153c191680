#include "auth/rate_limiter.hpp"

namespace tavelo::auth {

RateLimiter::RateLimiter(std::size_t max_failures, std::chrono::seconds window)
    : max_failures_(max_failures), window_(window) {}

void RateLimiter::prune(std::deque<Clock::time_point>& times, Clock::time_point now) const {
  while (!times.empty() && now - times.front() >= window_) times.pop_front();
}

bool RateLimiter::blocked(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(key);
  if (it == failures_.end()) return false;
  prune(it->second, Clock::now());
  if (it->second.empty()) {
    failures_.erase(it);
    return false;
  }
  return it->second.size() >= max_failures_;
}

void RateLimiter::record_failure(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  // Drop keys that have gone quiet so that the map cannot grow without bound.
  for (auto it = failures_.begin(); it != failures_.end();) {
    prune(it->second, now);
    it = it->second.empty() ? failures_.erase(it) : std::next(it);
  }
  failures_[key].push_back(now);
}

void RateLimiter::forget(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

}  // namespace tavelo::auth
