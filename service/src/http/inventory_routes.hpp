#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// POST /inventory/adjustments and GET /inventory/movements?product_id=.
void register_inventory_routes(Router& router, Services& services);

}  // namespace tavelo::http
