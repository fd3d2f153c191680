#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

struct Organization {
  std::string id;
  std::string name;
  std::string slug;
  std::optional<std::string> logo;      // file name under the uploads folder
  std::optional<std::string> metadata;  // as the client sent it: JSON text or plain text
  bool metadata_is_object = false;      // sent as a JSON object rather than as text
  std::string created_at;
};

struct Member {
  std::string id;
  std::string organization_id;
  std::string user_id;
  std::string role;  // "admin" or "user"
  std::string created_at;
  User user;
};

struct OrganizationPage {
  std::vector<Organization> rows;
  std::int64_t total = 0;
};

Stored<OrganizationPage> list_organizations_of(Connection& c, const std::string& user_id,
                                               const std::string& search, std::int64_t offset,
                                               std::int64_t limit);
Stored<std::optional<Organization>> find_organization(Connection& c, const std::string& id);
Stored<bool> slug_taken(Connection& c, const std::string& slug, const std::string& except_id);
// Inserts the store and makes `creator_id` its admin.
Stored<Organization> insert_organization(Connection& c, const Organization& fields,
                                         const std::string& creator_id);
Stored<void> update_organization(Connection& c, const Organization& fields);
Stored<void> delete_organization(Connection& c, const std::string& id);

// The role of `user_id` in the store, nullopt when not a member.
Stored<std::optional<std::string>> role_in(Connection& c, const std::string& organization_id,
                                           const std::string& user_id);
Stored<std::vector<Member>> list_members(Connection& c, const std::string& organization_id);
Stored<std::optional<Member>> find_member(Connection& c, const std::string& organization_id,
                                          const std::string& member_id);
Stored<Member> insert_member(Connection& c, const std::string& organization_id,
                             const std::string& user_id, const std::string& role);
Stored<void> set_member_role(Connection& c, const std::string& member_id, const std::string& role);
Stored<void> delete_member(Connection& c, const std::string& member_id);
Stored<std::int64_t> count_admins(Connection& c, const std::string& organization_id);

}  // namespace tavelo::db
