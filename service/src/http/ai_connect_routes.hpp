#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The administrator's view of outside AI applications: a store's connections and their recent
// calls, disconnecting one, and the stores the caller may connect.
void register_ai_connect_routes(Router& router, Services& services);

}  // namespace tavelo::http
