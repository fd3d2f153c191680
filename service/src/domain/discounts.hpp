#pragma once

// Creating, changing and removing discount codes from client bodies, inside the caller's
// transaction. Codes are unique within a store.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/discounts_store.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

// Members read: name, code, type, percentage, product_id.
Outcome<db::Discount> create_discount(db::Connection& c, const Actor& actor,
                                      const nlohmann::json& body);
// Only the members present change; the result is checked as a whole.
Outcome<db::Discount> change_discount(db::Connection& c, const Actor& actor, std::int64_t id,
                                      const nlohmann::json& body);
Outcome<void> remove_discount(db::Connection& c, const Actor& actor, std::int64_t id);
Outcome<db::Discount> load_discount(db::Connection& c, const std::string& organization_id,
                                    std::int64_t id);

}  // namespace tavelo::domain
