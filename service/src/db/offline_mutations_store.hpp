#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

struct AppliedMutation {
  std::string organization_id;
  std::string key;
  std::string resource;  // "products", "discounts" or "expenses"
  std::string method;    // "POST", "PATCH" or "DELETE"
  std::optional<std::int64_t> row_id;
  std::string result;  // JSON text of the answer's `result`
  std::optional<std::string> applied_by;
  // The change as sent (domain::change_fingerprint); absent for changes stored before it was
  // kept.
  std::optional<std::string> request;
};

Stored<std::optional<AppliedMutation>> find_applied_mutation(Connection& c,
                                                             const std::string& organization_id,
                                                             const std::string& key);
Stored<void> record_applied_mutation(Connection& c, const AppliedMutation& mutation);

}  // namespace tavelo::db
