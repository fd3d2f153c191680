#include "auth/social_states.hpp"

#include "auth/crypto.hpp"

namespace tavelo::auth {

void SocialStates::sweep(Clock::time_point now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->second.expires <= now ? entries_.erase(it) : std::next(it);
  }
}

std::string SocialStates::begin(PendingSignIn pending) {
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  sweep(now);
  auto state = random_token(24);
  entries_[state] = Entry{std::move(pending), now + kLifetime, std::nullopt, std::nullopt};
  return state;
}

bool SocialStates::pending(const std::string& state) {
  std::lock_guard lock(mutex_);
  sweep(Clock::now());
  auto it = entries_.find(state);
  return it != entries_.end() && !it->second.code;
}

std::optional<std::string> SocialStates::grant(const std::string& state, ProviderAccount account) {
  std::lock_guard lock(mutex_);
  sweep(Clock::now());
  auto it = entries_.find(state);
  if (it == entries_.end() || it->second.code) return std::nullopt;
  it->second.code = random_token(24);
  it->second.account = std::move(account);
  return it->second.code;
}

std::optional<SocialStates::Finished> SocialStates::finish(const std::string& state,
                                                           const std::string& code) {
  std::lock_guard lock(mutex_);
  sweep(Clock::now());
  auto it = entries_.find(state);
  if (it == entries_.end()) return std::nullopt;
  auto entry = std::move(it->second);
  entries_.erase(it);
  if (!entry.code || !entry.account || !same_secret(*entry.code, code)) return std::nullopt;
  return Finished{std::move(entry.sign_in), std::move(*entry.account)};
}

std::optional<PendingSignIn> SocialStates::take(const std::string& state) {
  std::lock_guard lock(mutex_);
  sweep(Clock::now());
  auto it = entries_.find(state);
  if (it == entries_.end()) return std::nullopt;
  auto sign_in = std::move(it->second.sign_in);
  entries_.erase(it);
  return sign_in;
}

}  // namespace tavelo::auth
