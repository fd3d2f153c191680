#pragma once

#include "db/discounts_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The discount as the client reads it: id, name, code, type, percentage, product_id,
// created_at, updated_at.
Json discount_json(const db::Discount& discount);

void register_discount_routes(Router& router, Services& services);

}  // namespace tavelo::http
