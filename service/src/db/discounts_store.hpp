#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

struct Discount {
  std::int64_t id = 0;
  std::string organization_id;
  std::string name;
  std::string code;
  std::string type;  // "individual_item" or "for_all_item"
  double percentage = 0;
  std::optional<std::int64_t> product_id;
  std::string created_at;
  std::string updated_at;
};

Stored<std::optional<Discount>> find_discount(Connection& c, const std::string& organization_id,
                                              std::int64_t id);
// The store's discounts with these ids, in the order of `ids`; ids it does not have are skipped.
Stored<std::vector<Discount>> find_discounts(Connection& c, const std::string& organization_id,
                                             const std::vector<std::int64_t>& ids);
Stored<std::optional<Discount>> find_discount_by_code(Connection& c,
                                                      const std::string& organization_id,
                                                      const std::string& code);
// Whether another discount of the store (not `except_id`) has the code.
Stored<bool> discount_code_taken(Connection& c, const std::string& organization_id,
                                 const std::string& code, std::int64_t except_id);
Stored<Discount> insert_discount(Connection& c, const Discount& fields);
Stored<Discount> update_discount(Connection& c, const Discount& fields);
Stored<void> delete_discount(Connection& c, const std::string& organization_id, std::int64_t id);

}  // namespace tavelo::db
