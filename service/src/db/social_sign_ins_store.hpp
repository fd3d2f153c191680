#pragma once

#include <optional>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

// A social sign-in between its start and the provider's callback.
struct PendingSignIn {
  std::string provider;
  std::string callback_url;
  std::optional<std::string> error_callback_url;
  std::optional<std::string> new_user_callback_url;
  std::optional<std::string> transfer_state;  // the desktop window's state, when it asked
};

// What the provider vouched for: the account that signed in.
struct ProviderAccount {
  std::string subject;
  std::string email;
  std::string name;
};

// A consumed sign-in with what was granted to it, when anything was.
struct TakenSignIn {
  PendingSignIn sign_in;
  std::optional<std::string> code_digest;
  std::optional<ProviderAccount> account;
};

// States and codes are passed as digests; `now` and `expires_at` are ISO 8601 UTC texts. A
// sign-in whose `expires_at` is at `now` or earlier is gone for every call.

// Stores a new sign-in and sweeps the expired ones.
Stored<void> insert_social_sign_in(Connection& c, const std::string& state_digest,
                                   const PendingSignIn& pending, const std::string& expires_at,
                                   const std::string& now);
// Whether the sign-in waits for the provider (no code granted yet).
Stored<bool> social_sign_in_pending(Connection& c, const std::string& state_digest,
                                    const std::string& now);
// Grants the one code of a pending sign-in; false when it is unknown, expired or already has
// one. The changed-row count decides, so of two instances granting at once only one succeeds.
Stored<bool> grant_social_sign_in(Connection& c, const std::string& state_digest,
                                  const std::string& code_digest, const ProviderAccount& account,
                                  const std::string& now);
// Deletes the sign-in and returns what it held; nullopt when unknown or expired. Of two
// instances taking the same state at once only one gets it.
Stored<std::optional<TakenSignIn>> take_social_sign_in(Connection& c,
                                                       const std::string& state_digest,
                                                       const std::string& now);

}  // namespace tavelo::db
