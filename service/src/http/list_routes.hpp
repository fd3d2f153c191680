#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// GET "/products", "/discounts", "/expenses" (any member) and "/transactions" (admins): plain
// arrays of whole rows with offset, limit, search and, for sales, the date range.
void register_list_routes(Router& router, Services& services);

}  // namespace tavelo::http
