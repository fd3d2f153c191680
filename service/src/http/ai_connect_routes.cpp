/*
 * Serves the pages where an administrator sees which applications are connected to a store, what
 * they called, and cuts one off. The routes for one store begin with administered, so the store id
 * that reaches the database has passed the admin check. The two list routes share rows_of and
 * differ only in the query they run and in how a row becomes JSON. Listing the stores a caller
 * could connect needs just a signed-in user, because no store has been chosen yet.
 */
#include "http/ai_connect_routes.hpp"

#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "domain/record_json.hpp"
#include "http/access.hpp"

namespace tavelo::http {
namespace {

// Fixed for every request; no query parameter changes it.
constexpr std::int64_t kActivityShown = 50;

// The store named by `organization_id`, for its administrators only.
std::expected<StoreAccess, HttpError> administered(const Request& req, Services& services) {
  // The store comes from the query string, not from the X-Tavelo-Organization header. A missing or
  // empty id is answered with 400 before the session is looked at.
  auto organization_id = req.query("organization_id");
  if (!organization_id || organization_id->empty()) {
    return std::unexpected(HttpError::bad_request("Permintaan tidak valid."));
  }
  return require_store(req, services, *organization_id, Need::admin);
}

// Read is a template parameter so that both a plain database function and a lambda fit; it is
// called with the connection and the checked store id. No rows give an empty array, not an error.
template <class Read>
Result rows_of(const Request& req, Services& services, Read read, Json (*shape)(const db::Row&)) {
  auto access = administered(req, services);
  if (!access) return std::unexpected(access.error());
  auto rows = db::transact(services.db, db::Access::read,
                           [&](db::Connection& c) { return read(c, access->organization_id); });
  if (!rows) return std::unexpected(HttpError::internal(rows.error()));
  Json list = Json::array();
  for (const auto& row : *rows) list.push_back(shape(row));
  return Reply::json(std::move(list));
}

Json connection_json(const db::Row& r) {
  return {{"id", r.text("id")},
          {"name", r.text("name")},
          {"organization_name", r.text("organization_name")},
          {"created_at", r.text("created_at")},
          {"last_used_at", domain::text_member(r, "last_used_at")},
          {"revoked_at", domain::text_member(r, "revoked_at")},
          {"scope", r.text("scope")}};
}

// The id is a number here, while connection ids are text.
Json activity_json(const db::Row& r) {
  return {{"id", r.integer("id")},
          {"client_name", r.text("client_name")},
          {"tool", r.text("tool")},
          {"created_at", r.text("created_at")}};
}

Json store_json(const db::Row& r) { return {{"id", r.text("id")}, {"name", r.text("name")}}; }

Result connections(const Request& req, Services& services) {
  return rows_of(req, services, db::list_connections, connection_json);
}

Result activity(const Request& req, Services& services) {
  return rows_of(
      req, services,
      [](db::Connection& c, const std::string& id) {
        // Wraps the query because rows_of passes only two arguments and this one also takes the
        // row count.
        return db::list_activity(c, id, kActivityShown);
      },
      activity_json);
}

// Takes effect at once: the connection's tokens are gone, so its next call is refused.
Result disconnect(const Request& req, Services& services) {
  auto access = administered(req, services);
  if (!access) return std::unexpected(access.error());
  auto revoked = db::transact(services.db, db::Access::write, [&](db::Connection& c) {
    // The store id goes with the connection id, so the query can tie the connection to the store
    // whose admin is asking. path_param(1) is the group captured in the route pattern.
    return db::revoke_connection(c, access->organization_id, req.path_param(1), now_iso_utc());
  });
  if (!revoked) return std::unexpected(HttpError::internal(revoked.error()));
  // A storage failure was handled above; a false result means nothing was revoked and becomes 404.
  if (!*revoked) return std::unexpected(HttpError::not_found("Koneksi tidak ditemukan."));
  return Reply::json({{"success", true}});
}

Result eligible_stores(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto rows = db::transact(services.db, db::Access::read, [&](db::Connection& c) {
    // Uses the id from the session, so a caller cannot ask for somebody else's stores.
    return db::administered_stores(c, caller->user.id);
  });
  if (!rows) return std::unexpected(HttpError::internal(rows.error()));
  Json list = Json::array();
  for (const auto& row : *rows) list.push_back(store_json(row));
  return Reply::json(std::move(list));
}

}  // namespace

void register_ai_connect_routes(Router& router, Services& services) {
  router.rest(Method::get, "/ai-connect/connections",
              [&services](const Request& req) { return connections(req, services); });
  router.rest(Method::get, "/ai-connect/activity",
              [&services](const Request& req) { return activity(req, services); });
  // The group matches one non-empty path segment, without a slash.
  router.rest(Method::del, "/ai-connect/connections/([^/]+)",
              [&services](const Request& req) { return disconnect(req, services); });
  router.rest(Method::get, "/ai-connect/eligible-stores",
              [&services](const Request& req) { return eligible_stores(req, services); });
}

}  // namespace tavelo::http
