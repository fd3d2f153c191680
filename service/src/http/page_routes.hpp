#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// GET "/{products,discounts,expenses,transactions}/page": one page of the store's rows with
// `data`, `total`, `offset`, `limit` and per-resource `summary` totals over every matching row.
void register_page_routes(Router& router, Services& services);

}  // namespace tavelo::http
