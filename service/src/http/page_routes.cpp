/*
 * Serves one page of a store's records for four resources through a single handler. A request
 * passes the access check, then the query reader, then the domain lookup, and the first failure
 * becomes the answer.
 */
#include "http/page_routes.hpp"

#include "domain/record_pages.hpp"
#include "http/access.hpp"
#include "http/page_query.hpp"
#include "http/store_actor.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using db::Resource;

Result page(const Request& req, Services& services, Resource resource) {
  // Transactions ask for an admin, the other resources for a member. This runs first because the
  // organization that limits the query comes from its result.
  auto access =
      require_store(req, services, resource == Resource::transactions ? Need::admin : Need::member);
  if (!access) return std::unexpected(access.error());
  auto query = read_page_query(req.raw.params, access->organization_id);
  if (!query) return std::unexpected(query.error());
  auto answer = domain::record_page(services.db, uploads_base(req, services), resource, *query);
  if (!answer) return std::unexpected(failure_reply(answer.error()));
  return Reply::json(std::move(*answer));
}

}  // namespace

void register_page_routes(Router& router, Services& services) {
  const std::pair<const char*, Resource> resources[] = {
      {"/products/page", Resource::products},
      {"/discounts/page", Resource::discounts},
      {"/expenses/page", Resource::expenses},
      {"/transactions/page", Resource::transactions},
  };
  for (const auto& [path, resource] : resources) {
    // The resource is captured by value, since the array is gone once registration returns;
    // services is captured by reference and must outlive the routes.
    router.rest(Method::get, path, [&services, resource](const Request& req) {
      return page(req, services, resource);
    });
  }
}

}  // namespace tavelo::http
