#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// POST "/offline/mutations": one change a device recorded offline (a product, discount or
// expense created, changed or deleted), applied once per change key. The answer is
// {"result": row} ({"result": null} for a deletion); a change whose `before` values no longer
// match the stored row is refused with 409 and a text naming what changed.
void register_offline_mutation_routes(Router& router, Services& services);

}  // namespace tavelo::http
