#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The OAuth server of outside AI applications: metadata, client registration, authorization
// (which hands the browser to the client's approval page), the approval itself and tokens.
void register_oauth_routes(Router& router, Services& services);
void register_oauth_approve_routes(Router& router, Services& services);
void register_oauth_token_routes(Router& router, Services& services);

}  // namespace tavelo::http
