#include "auth/rate_limiter.hpp"

#include "clock.hpp"
#include "store/sign_in_attempts_store.hpp"

namespace tavelo::auth {

RateLimiter::RateLimiter(store::Database& db, std::size_t max_failures, std::chrono::seconds window)
    : db_(db), max_failures_(max_failures), window_(window) {}

// Wall-clock time, not a steady clock: instances on other machines compare the same texts.
std::expected<bool, std::string> RateLimiter::blocked(const std::string& key) {
  auto since = iso_utc(std::chrono::system_clock::now() - window_);
  return store::transact(db_, store::Access::read,
                         [&](store::Connection& c) -> std::expected<bool, std::string> {
                           auto failures = store::count_sign_in_failures(c, key, since);
                           if (!failures) return std::unexpected(failures.error());
                           return *failures >= static_cast<std::int64_t>(max_failures_);
                         });
}

std::expected<void, std::string> RateLimiter::record_failure(const std::string& key) {
  auto now = std::chrono::system_clock::now();
  return store::transact(db_, store::Access::write, [&](store::Connection& c) {
    return store::record_sign_in_failure(c, key, iso_utc(now), iso_utc(now - window_));
  });
}

}  // namespace tavelo::auth
