/*
 * Fills the router with the service's endpoints and ties handlers to the shared services.
 * register_routes calls one registration function per resource, and bound adapts a handler that
 * also takes Services to the one-argument form the router accepts.
 */
#include "http/routes.hpp"

#include "http/ai_chat_routes.hpp"
#include "http/ai_connect_routes.hpp"
#include "http/ai_draft_routes.hpp"
#include "http/ai_history_routes.hpp"
#include "http/discounts_routes.hpp"
#include "http/expenses_routes.hpp"
#include "http/inventory_routes.hpp"
#include "http/list_routes.hpp"
#include "http/mcp_routes.hpp"
#include "http/oauth_routes.hpp"
#include "http/offline_mutations_routes.hpp"
#include "http/page_routes.hpp"
#include "http/products_routes.hpp"
#include "http/summary_routes.hpp"
#include "http/transactions_routes.hpp"

namespace tavelo::http {

// The returned handler copies the function pointer but holds only a reference to the services, so
// they must outlive both listeners. Server keeps to this by joining its threads in stop() before
// its members are destroyed.
Handler bound(Services& services, ServiceHandler handler) {
  return [&services, handler](const Request& req) { return handler(req, services); };
}

void register_root_routes(Router& router, Services&) {
  // The client's connection probe looks for this greeting, at the API root and, for browsers,
  // at "/api/" on the web edition origin.
  router.rest(Method::get, "/", [](const Request&) -> Result {
    return Reply::json({{"message", "Vorsel API"}});
  });
}

// Has to run before serve_client, as Server::bind does: httplib uses the first pattern that
// matches, and the client's ".*" would otherwise catch the GET paths of the web origin.
void register_routes(Router& router, Services& services) {
  register_root_routes(router, services);
  register_auth_routes(router, services);
  register_social_routes(router, services);
  register_dev_sign_in_routes(router, services);
  register_users_routes(router, services);
  register_organization_routes(router, services);
  register_member_routes(router, services);
  register_upload_routes(router, services);
  register_product_routes(router, services);
  register_discount_routes(router, services);
  register_transaction_routes(router, services);
  register_inventory_routes(router, services);
  register_page_routes(router, services);
  register_list_routes(router, services);
  register_expense_routes(router, services);
  register_summary_routes(router, services);
  register_offline_mutation_routes(router, services);
  register_ai_chat_routes(router, services);
  register_oauth_routes(router, services);
  register_oauth_approve_routes(router, services);
  register_oauth_token_routes(router, services);
  register_ai_connect_routes(router, services);
  register_mcp_routes(router, services);
  register_ai_draft_routes(router, services);
  register_ai_history_routes(router, services);
}

}  // namespace tavelo::http
