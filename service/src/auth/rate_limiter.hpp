#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>

#include "db/database.hpp"

namespace tavelo::auth {

// Counts attempts per key (failed sign-ins, unauthenticated requests that store something)
// within a sliding window. A key with `max_failures` of them inside the window is either
// refused until the oldest ages out (`blocked`) or, where a refusal would shut the rightful user
// out too (sign-in), made to wait longer with every further one (`backoff`). The attempts live
// in the database, so every service instance on it counts the same ones. Failures of the
// database come back as the error text.
class RateLimiter {
 public:
  RateLimiter(db::Database& db, std::size_t max_failures, std::chrono::seconds window);

  std::expected<bool, std::string> blocked(const std::string& key);
  // Nothing below `max_failures`, then one second doubling with each further attempt, at most
  // eight seconds.
  std::expected<std::chrono::milliseconds, std::string> backoff(const std::string& key);
  // Counts one attempt of `key` now.
  std::expected<void, std::string> record(const std::string& key);

 private:
  db::Database& db_;
  std::size_t max_failures_;
  std::chrono::seconds window_;

  std::expected<std::int64_t, std::string> failures(const std::string& key);
};

}  // namespace tavelo::auth
