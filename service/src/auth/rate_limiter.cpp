/*
 * Turns the number of failures stored for a key within the last window into a refusal or a delay.
 * Both questions go through one private count read from the database on each call, and the object
 * itself keeps only its settings, so nothing is cached between calls.
 */
#include "auth/rate_limiter.hpp"

#include <algorithm>

#include "clock.hpp"
#include "db/sign_in_attempts_store.hpp"

namespace tavelo::auth {

RateLimiter::RateLimiter(db::Database& db, std::size_t max_failures, std::chrono::seconds window)
    : db_(db), max_failures_(max_failures), window_(window) {}

// Wall-clock time, not a steady clock: instances on other machines compare the same texts.
std::expected<std::int64_t, std::string> RateLimiter::failures(const std::string& key) {
  auto since = iso_utc(std::chrono::system_clock::now() - window_);
  return db::transact(db_, db::Access::read,
                      [&](db::Connection& c) { return db::count_sign_in_failures(c, key, since); });
}

std::expected<bool, std::string> RateLimiter::blocked(const std::string& key) {
  auto counted = failures(key);
  if (!counted) return std::unexpected(counted.error());
  return *counted >= static_cast<std::int64_t>(max_failures_);
}

std::expected<std::chrono::milliseconds, std::string> RateLimiter::backoff(const std::string& key) {
  constexpr std::int64_t kMaxDoublings = 3;
  auto counted = failures(key);
  if (!counted) return std::unexpected(counted.error());
  // With max_failures 5, four failures give no wait, the fifth gives 1000 << 0 = 1 s, the sixth 2
  // s, the seventh 4 s, and the eighth and later 8 s. Capping the shift also keeps a large count
  // from overflowing it.
  auto beyond = *counted - static_cast<std::int64_t>(max_failures_);
  if (beyond < 0) return std::chrono::milliseconds{0};
  return std::chrono::milliseconds{std::int64_t{1000} << std::min(beyond, kMaxDoublings)};
}

std::expected<void, std::string> RateLimiter::record(const std::string& key) {
  // One reading of the clock serves both texts, so the cutoff lies exactly one window before the
  // recorded time.
  auto now = std::chrono::system_clock::now();
  return db::transact(db_, db::Access::write, [&](db::Connection& c) {
    return db::record_sign_in_failure(c, key, iso_utc(now), iso_utc(now - window_));
  });
}

}  // namespace tavelo::auth
