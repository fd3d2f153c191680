#pragma once

// The access check every store-data route makes, and the answer to a failed domain operation.

#include <cstdint>
#include <expected>

#include "domain/failure.hpp"
#include "http/access.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The answer to a failed store-data operation.
HttpError failure_reply(const domain::Failure& failure);

// The caller and store of a store-data request, as the domain functions take them.
std::expected<domain::Actor, HttpError> store_actor(const Request& req, Services& services,
                                                    Need need);

// A whole-number id from a path parameter.
std::int64_t path_id(const Request& req);

}  // namespace tavelo::http
