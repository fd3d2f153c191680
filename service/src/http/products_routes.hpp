#pragma once

#include "db/products_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The product as the client reads it: id, name, description, price, cogs, stock,
// bundle_quantity, bundle_price, photo_url, variations (id, name, description, price, cogs,
// stock, bundle_quantity, bundle_price), created_at, updated_at.
Json product_json(const Request& req, const Services& services, const db::Product& product);

void register_product_routes(Router& router, Services& services);

}  // namespace tavelo::http
