#pragma once

#include "http/json_input.hpp"
#include "http/products_routes.hpp"
#include "store/database.hpp"

namespace tavelo::http {

// Runs `work(Connection&, const Actor&) -> Result` for a member of the request's store, in
// one transaction. Access is checked before anything else is read.
template <class Work>
Result member_work(const Request& req, Services& services, store::Access access, Work work) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  return store::transact(services.db, access,
                         [&](store::Connection& c) -> Result { return work(c, *actor); });
}

// Runs `work(Connection&, const Actor&, const Json& body) -> Result` for a member of the
// request's store with the request's JSON object body, in one write transaction. Access is
// checked before the body, so a stranger learns nothing from a bad body.
template <class Work>
Result member_change(const Request& req, Services& services, Work work) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  return store::transact(services.db, store::Access::write,
                         [&](store::Connection& c) -> Result { return work(c, *actor, *body); });
}

}  // namespace tavelo::http
