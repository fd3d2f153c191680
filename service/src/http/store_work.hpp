#pragma once

#include "db/database.hpp"
#include "db/store_turn.hpp"
#include "http/json_input.hpp"
#include "http/store_actor.hpp"

namespace tavelo::http {

// The caller and store of a request that changes something, with its JSON object body.
struct StoreChange {
  domain::Actor actor;
  Json body;
};

// Access is checked before the body, so a stranger learns nothing from a bad body.
inline std::expected<StoreChange, HttpError> store_change(const Request& req, Services& services,
                                                          Need need) {
  auto actor = store_actor(req, services, need);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  return StoreChange{*actor, std::move(*body)};
}

// Runs `work(Connection&, const Actor&) -> Result` for a caller of the request's store with
// `need`, in one transaction. Access is checked before anything else is read.
template <class Work>
Result store_work(const Request& req, Services& services, Need need, db::Access access, Work work) {
  auto actor = store_actor(req, services, need);
  if (!actor) return std::unexpected(actor.error());
  return db::transact_in_store(services.db, actor->organization_id, access,
                               [&](db::Connection& c) -> Result { return work(c, *actor); });
}

// store_work for any member of the store.
template <class Work>
Result member_work(const Request& req, Services& services, db::Access access, Work work) {
  return store_work(req, services, Need::member, access, std::move(work));
}

// Runs `work(Connection&, const Actor&, const Json& body) -> Result` for a member of the
// request's store with the request's JSON object body, in one write transaction.
template <class Work>
Result member_change(const Request& req, Services& services, Work work) {
  auto change = store_change(req, services, Need::member);
  if (!change) return std::unexpected(change.error());
  return db::transact_in_store(
      services.db, change->actor.organization_id, db::Access::write,
      [&](db::Connection& c) -> Result { return work(c, change->actor, change->body); });
}

}  // namespace tavelo::http
