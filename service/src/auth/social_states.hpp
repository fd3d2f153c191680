#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "db/database.hpp"
#include "db/social_sign_ins_store.hpp"

namespace tavelo::auth {

using db::PendingSignIn;
using db::ProviderAccount;

// Pending sign-in states and one-time provider codes, kept for ten minutes in the database so
// that a sign-in begun on one service instance finishes on any other. Each state and code is
// used once, however many instances try at the same moment. Failures of the database come back
// as the error text.
class SocialStates {
 public:
  static constexpr std::chrono::minutes kLifetime{10};

  explicit SocialStates(db::Database& db) : db_(db) {}

  std::expected<std::string, std::string> begin(const PendingSignIn& pending);
  std::expected<bool, std::string> pending(const std::string& state);
  // Issues a one-time code for `state`, or nullopt when the state is unknown, expired or
  // already has its code.
  std::expected<std::optional<std::string>, std::string> grant(const std::string& state,
                                                               const ProviderAccount& account);

  struct Finished {
    PendingSignIn sign_in;
    ProviderAccount account;
  };
  // Consumes the state and its code; nullopt when either is unknown, expired or mismatched.
  std::expected<std::optional<Finished>, std::string> finish(const std::string& state,
                                                             const std::string& code);
  // Consumes the state alone: the provider answered with an error, or with a code of its own
  // for the service to trade. Nullopt when the state is unknown or expired.
  std::expected<std::optional<PendingSignIn>, std::string> take(const std::string& state);

 private:
  std::expected<std::optional<db::TakenSignIn>, std::string> consume(const std::string& state);

  db::Database& db_;
};

}  // namespace tavelo::auth
