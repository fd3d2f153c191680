/*
 * Carries a sign-in from its start to its end through one database row found by the digest of a
 * random state. A state is begun, may be granted a code, and is then consumed either together with
 * that code or alone. The plain state and code go only to the caller, while the store calls
 * receive their digests.
 */
#include "auth/social_states.hpp"

#include "auth/crypto.hpp"
#include "clock.hpp"
#include "tokens.hpp"

namespace tavelo::auth {

std::expected<std::string, std::string> SocialStates::begin(const PendingSignIn& pending) {
  auto now = std::chrono::system_clock::now();
  auto state = random_token(24);
  auto stored = db::transact(db_, db::Access::write, [&](db::Connection& c) {
    return db::insert_social_sign_in(c, token_digest(state), pending, iso_utc(now + kLifetime),
                                     iso_utc(now));
  });
  // The state is handed out only once its row is stored, so a caller never holds one that failed
  // to save.
  if (!stored) return std::unexpected(stored.error());
  return state;
}

std::expected<bool, std::string> SocialStates::pending(const std::string& state) {
  return db::transact(db_, db::Access::read, [&](db::Connection& c) {
    return db::social_sign_in_pending(c, token_digest(state), now_iso_utc());
  });
}

std::expected<std::optional<std::string>, std::string> SocialStates::grant(
    const std::string& state, const ProviderAccount& account) {
  auto code = random_token(24);
  auto granted = db::transact(db_, db::Access::write, [&](db::Connection& c) {
    return db::grant_social_sign_in(c, token_digest(state), token_digest(code), account,
                                    now_iso_utc());
  });
  if (!granted) return std::unexpected(granted.error());
  // A refused grant is an ordinary empty result, kept apart from a database error, and the code
  // generated above is dropped.
  if (!*granted) return std::optional<std::string>{};
  return std::optional<std::string>{std::move(code)};
}

std::expected<std::optional<db::TakenSignIn>, std::string> SocialStates::consume(
    const std::string& state) {
  return db::transact(db_, db::Access::write, [&](db::Connection& c) {
    return db::take_social_sign_in(c, token_digest(state), now_iso_utc());
  });
}

std::expected<std::optional<SocialStates::Finished>, std::string> SocialStates::finish(
    const std::string& state, const std::string& code) {
  // The state is consumed before the code is compared, so a wrong code uses up the state as well.
  auto taken = consume(state);
  if (!taken) return std::unexpected(taken.error());
  auto& entry = *taken;
  // The order matters: the entry is tested before its fields, and the digest before it is
  // dereferenced. A state that was never granted a code has nothing to match and ends here too.
  if (!entry || !entry->code_digest || !entry->account ||
      !same_secret(*entry->code_digest, token_digest(code))) {
    return std::optional<Finished>{};
  }
  return std::optional<Finished>{Finished{std::move(entry->sign_in), std::move(*entry->account)}};
}

std::expected<std::optional<PendingSignIn>, std::string> SocialStates::take(
    const std::string& state) {
  auto taken = consume(state);
  if (!taken) return std::unexpected(taken.error());
  if (!*taken) return std::optional<PendingSignIn>{};
  return std::optional<PendingSignIn>{std::move((*taken)->sign_in)};
}

}  // namespace tavelo::auth
