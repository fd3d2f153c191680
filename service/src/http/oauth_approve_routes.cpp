/*
 * Turns a signed-in user's yes or no to a pending OAuth request into the address that sends the
 * browser back to the application. The decision and, for an approval, the caller's admin role are
 * checked first; a single write transaction then takes the pending request by its ticket and, on
 * approval, stores a connection and a code bound to it. The redirect carries either that code or
 * an access_denied error.
 */
#include <chrono>

#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"
#include "http/oauth_routes.hpp"
#include "http/oauth_wire.hpp"
#include "tokens.hpp"

namespace tavelo::http {
namespace {

constexpr auto kCodeLifetime = std::chrono::minutes(5);
constexpr const char* kInvalidText = "Permintaan tidak valid.";
constexpr const char* kExpiredText = "Permintaan kedaluwarsa. Ulangi koneksi dari aplikasi AI.";

// organization_id is set exactly when `approved` is true; approve relies on this when it
// dereferences it.
struct Decision {
  std::string ticket;
  bool approved = false;
  std::optional<std::string> organization_id;
};

std::expected<Decision, HttpError> read_decision(const Json& body) {
  auto ticket = body.find("ticket");
  auto approved = body.find("approved");
  // Presence and type are tested before the value is read, because get throws on a value of
  // another type.
  if (ticket == body.end() || !ticket->is_string() || ticket->get<std::string>().empty() ||
      approved == body.end() || !approved->is_boolean()) {
    return std::unexpected(HttpError::bad_request(kInvalidText));
  }
  Decision decision{ticket->get<std::string>(), approved->get<bool>(), std::nullopt};
  // A refusal concerns no store, so an organization_id sent along with it is ignored.
  if (!decision.approved) return decision;
  auto store = body.find("organization_id");
  if (store == body.end() || !store->is_string() || store->get<std::string>().empty()) {
    return std::unexpected(HttpError::bad_request(kInvalidText));
  }
  decision.organization_id = store->get<std::string>();
  return decision;
}

// The administrator's answer to an application's request: on approval a connection of the chosen
// store and a one-time code for the application; either way the address that takes the browser
// back to the application. The ticket is good for one decision.
Result approve(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto decision = read_decision(*body);
  if (!decision) return std::unexpected(decision.error());
  // Runs before the ticket is taken, so choosing a store the caller does not administer leaves the
  // pending request untouched.
  if (decision->approved) {
    auto access = require_store(req, services, *decision->organization_id, Need::admin);
    if (!access) return std::unexpected(access.error());
  }
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    // One instant serves the expiry check, the connection's timestamp and the code's end: a
    // decision at 10:00:00 gives a code that lasts until 10:05:00.
    auto now = std::chrono::system_clock::now();
    auto pending = db::take_pending_approval(c, token_digest(decision->ticket), iso_utc(now));
    if (!pending) return std::unexpected(HttpError::internal(pending.error()));
    if (!*pending) return std::unexpected(HttpError::bad_request(kExpiredText));
    std::vector<std::pair<std::string, std::string>> params;
    if (!decision->approved) {
      params = {{"error", "access_denied"}, {"error_description", "The user refused access"}};
    } else {
      db::AiConnection connection{new_uuid(),        *decision->organization_id,
                                  caller->user.id,   (*pending)->client_id,
                                  (*pending)->scope, iso_utc(now)};
      // The connection is inserted first because the code is stored with its id.
      if (auto made = db::insert_connection(c, connection); !made) {
        return std::unexpected(HttpError::internal(made.error()));
      }
      auto code = random_token();
      // Only the digest goes to the database; the code itself leaves in the redirect and cannot be
      // read back later.
      auto stored = db::insert_code(c, token_digest(code), connection.id, (*pending)->redirect_uri,
                                    (*pending)->code_challenge, iso_utc(now + kCodeLifetime));
      if (!stored) return std::unexpected(HttpError::internal(stored.error()));
      params = {{"code", code}};
    }
    // The application's state is returned on refusal as well as approval, but only if it sent one.
    if ((*pending)->state) params.emplace_back("state", *(*pending)->state);
    // The address comes from the stored request, not from this body, and is returned as JSON
    // instead of an HTTP redirect.
    return Reply::json({{"redirect", with_query((*pending)->redirect_uri, params)}});
  });
}

}  // namespace

void register_oauth_approve_routes(Router& router, Services& services) {
  router.rest(Method::post, "/oauth/approve",
              [&services](const Request& req) { return approve(req, services); });
}

}  // namespace tavelo::http
