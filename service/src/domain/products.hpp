#pragma once

// Creating, changing and removing products (with their variations) from client bodies. They
// work inside the caller's transaction so that a batch of changes can share one.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/products_store.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

// Members read: name, description, price, cogs, stock, bundle_quantity, bundle_price,
// variations; others (id, photo_url, ...) are ignored. Money is normalised as the device does:
// price to 2 decimals, cogs and bundle_price to whole numbers.
Outcome<db::Product> create_product(db::Connection& c, const Actor& actor,
                                    const nlohmann::json& body);

// Only the members present change. A changed stock leaves a movement whose reason is
// `stock_reason` when given.
Outcome<db::Product> change_product(db::Connection& c, const Actor& actor, std::int64_t id,
                                    const nlohmann::json& body);

// Refused while a discount or a sale names the product. Returns the photo file to remove once
// the transaction has committed.
Outcome<std::optional<std::string>> remove_product(db::Connection& c, const Actor& actor,
                                                   std::int64_t id);

Outcome<db::Product> load_product(db::Connection& c, const std::string& organization_id,
                                  std::int64_t id);

}  // namespace tavelo::domain
