#pragma once

#include "domain/failure.hpp"
#include "http/access.hpp"
#include "http/router.hpp"
#include "http/services.hpp"
#include "store/products_store.hpp"

namespace tavelo::http {

// The product as the client reads it: id, name, description, price, cogs, stock,
// bundle_quantity, bundle_price, photo_url, variations (id, name, description, price, cogs,
// stock, bundle_quantity, bundle_price), created_at, updated_at.
Json product_json(const Request& req, const Services& services, const store::Product& product);

// The answer to a failed store-data operation.
HttpError failure_reply(const domain::Failure& failure);

// The caller and store of a store-data request, as the domain functions take them.
std::expected<domain::Actor, HttpError> store_actor(const Request& req, Services& services,
                                                    Need need);

// A whole-number id from a path parameter.
std::int64_t path_id(const Request& req);

void register_product_routes(Router& router, Services& services);

}  // namespace tavelo::http
