// The signed-in user: "/users/me", ending the session ("/users/session"), and the store the
// user last worked in ("/organizations/active").

#include "db/organizations_store.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "http/session_cookie.hpp"
#include "http/wire.hpp"

namespace tavelo::http {
namespace {

Result me(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  return Reply::json(user_json(caller->user));
}

// Ends only the session this request came with, by its id. The cookie is cleared after the delete
// has succeeded, so on a database error the client keeps its cookie and can try again.
Result end_session(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto ended = db::transact(services.db, db::Access::write,
                            [&](db::Connection& c) -> std::expected<void, HttpError> {
                              auto done = db::delete_session(c, caller->session.id);
                              if (!done) return std::unexpected(HttpError::internal(done.error()));
                              return {};
                            });
  if (!ended) return std::unexpected(ended.error());
  auto reply = Reply::json({{"success", true}});
  reply.headers.emplace_back("Set-Cookie", cleared_session_cookie(req.origin));
  return reply;
}

// Answers with null in two cases: no store is saved for the user, or one is saved but the user has
// no role in it. The transaction is read-only, so an outdated choice is hidden here and not
// erased.
Result active_organization(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  return db::transact(services.db, db::Access::read, [&](db::Connection& c) -> Result {
    auto active = db::active_organization_of(c, caller->user.id);
    if (!active) return std::unexpected(HttpError::internal(active.error()));
    Json id = nullptr;
    if (*active) {
      // A store the user has since left is no longer theirs to open.
      auto role = db::role_in(c, **active, caller->user.id);
      if (!role) return std::unexpected(HttpError::internal(role.error()));
      // `id` keeps its initial null unless a role was found, which makes leaving a store look the
      // same to the client as never having chosen one.
      if (*role) id = **active;
    }
    return Reply::json({{"organizationId", id}});
  });
}

// Saves the store the user works in, or clears it. A missing or empty `organizationId` leaves `id`
// unset, and that is saved as no choice; any other value must name a store the caller belongs to.
Result set_active(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto wanted = optional_text(*body, "organizationId", "organizationId", 64);
  if (!wanted) return std::unexpected(wanted.error());
  std::optional<std::string> id;
  if (*wanted && !(*wanted)->empty()) {
    // The store to check comes from the body here, so it is passed explicitly. Membership can end
    // after this point, which is why active_organization looks up the role again when reading.
    auto access = require_store(req, services, **wanted, Need::member);
    if (!access) return std::unexpected(access.error());
    id = **wanted;
  }
  auto saved = db::transact(services.db, db::Access::write,
                            [&](db::Connection& c) -> std::expected<void, HttpError> {
                              auto done = db::set_active_organization(c, caller->user.id, id);
                              if (!done) return std::unexpected(HttpError::internal(done.error()));
                              return {};
                            });
  if (!saved) return std::unexpected(saved.error());
  // Both branches are made Json so that the conditional has one type. The answer has the same
  // shape as the one from active_organization.
  return Reply::json({{"organizationId", id ? Json(*id) : Json(nullptr)}});
}

}  // namespace

void register_users_routes(Router& router, Services& services) {
  router.rest(Method::get, "/users/me", bound(services, me));
  router.rest(Method::del, "/users/session", bound(services, end_session));
  router.rest(Method::get, "/organizations/active", bound(services, active_organization));
  router.rest(Method::patch, "/organizations/active", bound(services, set_active));
}

}  // namespace tavelo::http
