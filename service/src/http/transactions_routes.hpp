/*
 * Declares the function that adds the sale routes to a router.
 */
#pragma once

#include "db/transactions_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

void register_transaction_routes(Router& router, Services& services);

}  // namespace tavelo::http
