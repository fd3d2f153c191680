/*
 * Reads and writes user accounts, their links to sign-in providers and their active organization.
 * Queries that return a whole user select user_columns() and decode the row with user_from, so
 * those two must stay in step. user_for_identity builds on the lookups and insert_user to turn a
 * provider's identity into an account. It may run several statements, which are atomic only within
 * a transaction held by the caller.
 */
#include "db/users_store.hpp"

#include "clock.hpp"
#include "tokens.hpp"

namespace tavelo::db {

// With "u" the result is "u.id, u.email, ..."; with no table it is "id, email, ...". `table` goes
// into the SQL text as it is, so it must be a fixed name or alias and not user input.
std::string user_columns(std::string_view table) {
  std::string columns;
  for (const char* name :
       {"id", "email", "name", "image", "email_verified", "created_at", "updated_at"}) {
    if (!columns.empty()) columns += ", ";
    if (!table.empty()) columns.append(table).append(".");
    columns += name;
  }
  return columns;
}

User user_from(const Row& row) {
  // Filled by position, so the order must follow the members of User. `email_verified` is stored
  // as an integer, where anything but 0 means true.
  return User{row.text("id"),
              row.text("email"),
              row.text("name"),
              row.optional_text("image"),
              row.integer("email_verified") != 0,
              row.text("created_at"),
              row.text("updated_at")};
}

namespace {

// Takes the query's result directly, so a failed query passes through as the error and no row
// becomes an empty optional.
Stored<std::optional<User>> first_user(Stored<Rows> rows) {
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<User>{};
  return std::optional<User>{user_from(rows->front())};
}

}  // namespace

Stored<std::optional<User>> find_user(Connection& c, const std::string& id) {
  return first_user(c.query("SELECT " + user_columns() + " FROM users WHERE id = ?", {id}));
}

Stored<std::optional<User>> find_user_by_email(Connection& c, const std::string& email) {
  return first_user(c.query("SELECT " + user_columns() + " FROM users WHERE email = ?", {email}));
}

Stored<std::optional<std::string>> password_hash_of(Connection& c, const std::string& user_id) {
  auto rows = c.query("SELECT password_hash FROM users WHERE id = ?", {user_id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<std::string>{};
  // An empty optional thus stands for two cases, an unknown user and an account without a
  // password.
  return rows->front().optional_text("password_hash");
}

Stored<User> insert_user(Connection& c, const std::string& email, const std::string& name,
                         const std::optional<std::string>& password_hash, bool email_verified) {
  // One reading of the clock, so a new account has equal `created_at` and `updated_at`.
  auto now = now_iso_utc();
  auto rows = c.query(std::string("INSERT INTO users (id, email, name, password_hash, "
                                  "email_verified, created_at, updated_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ") +
                          user_columns(),
                      {new_uuid(), email, name, nullable(password_hash),
                       std::int64_t{email_verified ? 1 : 0}, now, now});
  if (!rows) return std::unexpected(rows.error());
  return user_from(rows->front());
}

Stored<IdentityUser> user_for_identity(Connection& c, const std::string& provider,
                                       const std::string& subject, const std::string& email,
                                       const std::string& name) {
  // The link is tried before the e-mail, so a linked person keeps the same account even if the
  // provider now reports another address.
  auto linked = c.query("SELECT user_id FROM user_identities WHERE provider = ? AND subject = ?",
                        {provider, subject});
  if (!linked) return std::unexpected(linked.error());
  if (!linked->empty()) {
    auto user = find_user(c, linked->front().text("user_id"));
    if (!user) return std::unexpected(user.error());
    if (*user) return IdentityUser{**user, false};
  }
  auto existing = find_user_by_email(c, email);
  if (!existing) return std::unexpected(existing.error());
  IdentityUser result;
  // An unverified address proves nothing about who set the password, so the password is removed in
  // the same statement that marks the address verified.
  if (*existing && !(*existing)->email_verified) {
    auto dropped = c.execute(
        "UPDATE users SET password_hash = NULL, email_verified = 1, updated_at = ? WHERE id = ?",
        {now_iso_utc(), (*existing)->id});
    if (!dropped) return std::unexpected(dropped.error());
    // `existing` was read before the UPDATE, so the new verified state is set on the copy by hand.
    result.user = **existing;
    result.user.email_verified = true;
    result.claimed = true;
  } else if (*existing) {
    // The address was already verified, so the account keeps its password and neither `created`
    // nor `claimed` is set.
    result.user = **existing;
  } else {
    // The new account has no password and starts out verified, since the provider vouches for the
    // address.
    auto created = insert_user(c, email, name, std::nullopt, true);
    if (!created) return std::unexpected(created.error());
    result = IdentityUser{*created, true};
  }
  // The claimed, existing and new accounts all reach this insert, so the next sign-in with this
  // provider and subject finds the user by the link.
  auto link = c.execute(
      "INSERT INTO user_identities (provider, subject, user_id, created_at) VALUES (?, ?, ?, ?)",
      {provider, subject, result.user.id, now_iso_utc()});
  if (!link) return std::unexpected(link.error());
  return result;
}

Stored<std::optional<std::string>> active_organization_of(Connection& c,
                                                          const std::string& user_id) {
  auto rows = c.query("SELECT active_organization_id FROM users WHERE id = ?", {user_id});
  if (!rows) return std::unexpected(rows.error());
  // An unknown user and a user with no active organization give the same empty answer.
  if (rows->empty()) return std::optional<std::string>{};
  return rows->front().optional_text("active_organization_id");
}

// Passing nullopt clears the active organization.
Stored<void> set_active_organization(Connection& c, const std::string& user_id,
                                     const std::optional<std::string>& organization_id) {
  auto changed =
      c.execute("UPDATE users SET active_organization_id = ?, updated_at = ? WHERE id = ?",
                {nullable(organization_id), now_iso_utc(), user_id});
  if (!changed) return std::unexpected(changed.error());
  return {};
}

}  // namespace tavelo::db
