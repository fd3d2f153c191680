#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/database.hpp"

namespace tavelo::db {

struct User {
  std::string id;
  std::string email;  // stored lower-case
  std::string name;
  std::optional<std::string> image;
  bool email_verified = false;
  std::string created_at;
  std::string updated_at;
};

template <typename T>
using Stored = std::expected<T, std::string>;

// The columns user_from reads, each prefixed with `table` when one is named (for a query that
// joins users to other tables).
std::string user_columns(std::string_view table = {});
User user_from(const Row& row);

Stored<std::optional<User>> find_user(Connection& c, const std::string& id);
Stored<std::optional<User>> find_user_by_email(Connection& c, const std::string& email);
// The Argon2id hash, or nullopt for accounts that only sign in through a provider.
Stored<std::optional<std::string>> password_hash_of(Connection& c, const std::string& user_id);
Stored<User> insert_user(Connection& c, const std::string& email, const std::string& name,
                         const std::optional<std::string>& password_hash, bool email_verified);

// The user linked to (provider, subject); links or creates one by e-mail when there is none.
// The provider has verified the e-mail; an account of that address whose e-mail nobody verified
// may have been registered by someone else, so linking to it drops its password and marks the
// address verified (`claimed`): the caller then ends whatever that password opened.
struct IdentityUser {
  User user;
  bool created = false;
  bool claimed = false;
};
Stored<IdentityUser> user_for_identity(Connection& c, const std::string& provider,
                                       const std::string& subject, const std::string& email,
                                       const std::string& name);

Stored<std::optional<std::string>> active_organization_of(Connection& c,
                                                          const std::string& user_id);
Stored<void> set_active_organization(Connection& c, const std::string& user_id,
                                     const std::optional<std::string>& organization_id);

}  // namespace tavelo::db
