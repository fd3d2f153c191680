/*
 * Declares the registration of the product endpoints on the router.
 */
#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

void register_product_routes(Router& router, Services& services);

}  // namespace tavelo::http
