#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// "/expenses" (create) and "/expenses/{id}" (read, change, delete), for any member; the list
// is one of the plain lists.
void register_expense_routes(Router& router, Services& services);

}  // namespace tavelo::http
