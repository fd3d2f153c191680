/*
 * Carries a social sign-in through its stages in one table row: inserted as pending, granted a
 * code together with the provider's account, then taken, which deletes it. A NULL code_digest
 * marks the pending stage. Each change of stage checks its conditions inside the statement that
 * makes the change, so no separate read can go stale in between.
 */
#include "db/social_sign_ins_store.hpp"

namespace tavelo::db {

Stored<void> insert_social_sign_in(Connection& c, const std::string& state_digest,
                                   const PendingSignIn& pending, const std::string& expires_at,
                                   const std::string& now) {
  auto swept = c.execute("DELETE FROM social_sign_ins WHERE expires_at <= ?", {now});
  if (!swept) return std::unexpected(swept.error());
  // Leaves code_digest and the account columns NULL, which is what makes the row pending. The
  // digest is the primary key, so a repeated one fails here and returns the error.
  auto inserted = c.execute(
      "INSERT INTO social_sign_ins (state_digest, provider, callback_url, error_callback_url, "
      "new_user_callback_url, transfer_state, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {state_digest, pending.provider, pending.callback_url, nullable(pending.error_callback_url),
       nullable(pending.new_user_callback_url), nullable(pending.transfer_state), expires_at});
  if (!inserted) return std::unexpected(inserted.error());
  return {};
}

Stored<bool> social_sign_in_pending(Connection& c, const std::string& state_digest,
                                    const std::string& now) {
  auto rows = c.query(
      "SELECT 1 AS found FROM social_sign_ins "
      "WHERE state_digest = ? AND code_digest IS NULL AND expires_at > ?",
      {state_digest, now});
  if (!rows) return std::unexpected(rows.error());
  return !rows->empty();
}

Stored<bool> grant_social_sign_in(Connection& c, const std::string& state_digest,
                                  const std::string& code_digest, const ProviderAccount& account,
                                  const std::string& now) {
  // A second grant finds code_digest already set, changes 0 rows and leaves the first code and
  // account untouched.
  auto changed = c.execute(
      "UPDATE social_sign_ins SET code_digest = ?, subject = ?, email = ?, name = ? "
      "WHERE state_digest = ? AND code_digest IS NULL AND expires_at > ?",
      {code_digest, account.subject, account.email, account.name, state_digest, now});
  if (!changed) return std::unexpected(changed.error());
  return *changed == 1;
}

Stored<std::optional<TakenSignIn>> take_social_sign_in(Connection& c,
                                                       const std::string& state_digest,
                                                       const std::string& now) {
  // Reads and removes the row in one statement. It does not ask for a code, so a sign-in that is
  // still pending is consumed as well.
  auto rows = c.query(
      "DELETE FROM social_sign_ins WHERE state_digest = ? AND expires_at > ? "
      "RETURNING provider, callback_url, error_callback_url, new_user_callback_url, "
      "transfer_state, code_digest, subject, email, name",
      {state_digest, now});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<TakenSignIn>{};
  const auto& r = rows->front();
  TakenSignIn taken{
      PendingSignIn{r.text("provider"), r.text("callback_url"),
                    r.optional_text("error_callback_url"), r.optional_text("new_user_callback_url"),
                    r.optional_text("transfer_state")},
      r.optional_text("code_digest"), std::nullopt};
  // The grant writes the code and the account columns in one UPDATE, so a code means the account
  // is there to read; without one, account stays nullopt.
  if (taken.code_digest) {
    taken.account = ProviderAccount{r.text("subject"), r.text("email"), r.text("name")};
  }
  return std::optional<TakenSignIn>{std::move(taken)};
}

}  // namespace tavelo::db
