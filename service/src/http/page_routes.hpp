#pragma once

#include <expected>

#include "http/page_query.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// GET "/{products,discounts,expenses,transactions}/page": one page of the store's rows with
// `data`, `total`, `offset`, `limit` and per-resource `summary` totals over every matching row.
void register_page_routes(Router& router, Services& services);

// The answer of a page endpoint for an already checked caller and query.
std::expected<Json, HttpError> page_json(const Request& req, Services& services,
                                         db::Resource resource, const RecordQuery& query);

}  // namespace tavelo::http
