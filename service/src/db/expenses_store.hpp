#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

struct Expense {
  std::int64_t id = 0;
  std::string organization_id;
  double amount = 0;
  std::optional<std::string> description;
  std::string date;  // canonical UTC text
  std::optional<std::string> category;
  std::optional<std::string> payment_method;
  std::string created_at;
  std::string updated_at;
};

Stored<std::optional<Expense>> find_expense(Connection& c, const std::string& organization_id,
                                            std::int64_t id);
// The store's expenses among `ids`, in the order of `ids` (unknown ids are left out).
Stored<std::vector<Expense>> find_expenses(Connection& c, const std::string& organization_id,
                                           const std::vector<std::int64_t>& ids);
// Inserts the expense and returns it as stored.
Stored<Expense> insert_expense(Connection& c, const Expense& fields);
// Writes every member of `fields` (matched by id and store) and returns it as stored.
Stored<Expense> update_expense(Connection& c, const Expense& fields);
Stored<void> delete_expense(Connection& c, const std::string& organization_id, std::int64_t id);

}  // namespace tavelo::db
