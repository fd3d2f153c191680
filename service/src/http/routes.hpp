#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// A handler that needs the shared services.
using ServiceHandler = Result (*)(const Request&, Services&);
Handler bound(Services& services, ServiceHandler handler);

// Each resource registers its routes here, once; the router serves them on both origins.
void register_root_routes(Router& router, Services& services);
void register_auth_routes(Router& router, Services& services);
void register_social_routes(Router& router, Services& services);
void register_dev_sign_in_routes(Router& router, Services& services);
void register_users_routes(Router& router, Services& services);
void register_organization_routes(Router& router, Services& services);
void register_member_routes(Router& router, Services& services);
void register_upload_routes(Router& router, Services& services);

// All of the above.
void register_routes(Router& router, Services& services);

}  // namespace tavelo::http
