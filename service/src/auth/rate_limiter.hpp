#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>

#include "store/database.hpp"

namespace tavelo::auth {

// Counts failed attempts per key within a sliding window; a key with `max_failures` failures
// inside the window is refused until the oldest of them ages out. The failures live in the
// database, so every service instance on it counts the same attempts. Failures of the database
// come back as the error text.
class RateLimiter {
 public:
  RateLimiter(store::Database& db, std::size_t max_failures, std::chrono::seconds window);

  std::expected<bool, std::string> blocked(const std::string& key);
  std::expected<void, std::string> record_failure(const std::string& key);

 private:
  store::Database& db_;
  std::size_t max_failures_;
  std::chrono::seconds window_;
};

}  // namespace tavelo::auth
