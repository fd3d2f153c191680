/*
 * Turns the credentials on a request into a caller and, when a store is named, into that caller's
 * role there. The public checks share one path: take a token from the header or cookie, look it up
 * in a read transaction, then map the finding to an access object or an HttpError. Failures come
 * in a fixed order, so a missing session is reported before a missing membership, and that before
 * a missing admin role. Nothing is remembered between calls, so a handler that calls both
 * require_user and require_store looks the session up twice.
 */
#include "http/access.hpp"

#include "db/sessions_store.hpp"
#include "http/cors.hpp"

namespace tavelo::http {
namespace {

constexpr const char* kSessionEnded = "Sesi berakhir. Masuk kembali.";

// Anything but GET and HEAD counts as a change, so a method added later falls under the stricter
// cookie rule.
bool changes_something(const Request& req) {
  return req.raw.method != "GET" && req.raw.method != "HEAD";
}

bool origin_trusted(const Request& req, const Services& services) {
  auto origin = req.header("Origin");
  if (!origin) return true;
  return *origin == services.web_origin || *origin == services.api_origin ||
         origin_allowed(services.settings.allowed_origins, *origin);
}

}  // namespace

std::optional<std::string> session_token(const Request& req, const Services& services) {
  // An Authorization header settles the matter: if it is not "Bearer " plus at least one
  // character, the request has no token and the cookie is not tried.
  if (auto header = req.header("Authorization")) {
    constexpr std::string_view kBearer = "Bearer ";
    if (header->size() > kBearer.size() && header->compare(0, kBearer.size(), kBearer) == 0) {
      return header->substr(kBearer.size());
    }
    return std::nullopt;
  }
  auto cookie = req.cookie(kSessionCookie);
  if (!cookie || cookie->empty()) return std::nullopt;
  // Applies to cookies alone: a browser attaches those by itself, while a bearer header has to be
  // set by the calling code.
  if (changes_something(req) && !origin_trusted(req, services)) return std::nullopt;
  return cookie;
}

namespace {

std::expected<std::string, HttpError> token_of(const Request& req, const Services& services) {
  auto token = session_token(req, services);
  // The bound keeps oversized text away from the database query; an overlong token gets the same
  // 401 as a missing one.
  if (!token || token->size() > 512) return std::unexpected(HttpError{401, kSessionEnded, {}});
  return *token;
}

// Who the token signs in, with their role in the store when one is named: one statement.
std::expected<db::SignedIn, HttpError> signed_in(
    db::Database& db, const std::string& token, const std::optional<std::string>& organization_id) {
  auto found = db::transact(db, db::Access::read, [&](db::Connection& c) {
    return db::find_signed_in(c, token, organization_id);
  });
  // Two layers: the outer failure is a storage error, the empty optional inside means that no
  // valid session matched.
  if (!found) return std::unexpected(HttpError::internal(found.error()));
  if (!*found) return std::unexpected(HttpError{401, kSessionEnded, {}});
  return std::move(**found);
}

std::expected<StoreAccess, HttpError> authorize(const Request& req, Services& services,
                                                const std::string& organization_id, Need need) {
  auto token = token_of(req, services);
  if (!token) return std::unexpected(token.error());
  auto found = signed_in(services.db, *token, organization_id);
  if (!found) return std::unexpected(found.error());
  // Whether the store exists is the members' business only: an outsider gets the same answer
  // for any id, so ids cannot be probed.
  if (!found->role) return std::unexpected(HttpError::not_found("Toko tidak ditemukan."));
  // Any role other than the exact text "admin" passes for Need::member and fails here.
  if (need == Need::admin && *found->role != "admin") {
    return std::unexpected(HttpError{403, "Hanya admin toko yang dapat melakukan ini.", {}});
  }
  return StoreAccess{Caller{std::move(found->user), std::move(found->session), *token},
                     organization_id, std::move(*found->role)};
}

}  // namespace

std::expected<Caller, HttpError> require_user(const Request& req, Services& services) {
  auto token = token_of(req, services);
  if (!token) return std::unexpected(token.error());
  auto found = signed_in(services.db, *token, std::nullopt);
  if (!found) return std::unexpected(found.error());
  return Caller{std::move(found->user), std::move(found->session), *token};
}

std::expected<StoreAccess, HttpError> require_store(const Request& req, Services& services,
                                                    Need need) {
  auto header = req.header("X-Tavelo-Organization");
  // An empty header counts as missing. The caller found below is dropped, since only its error
  // matters.
  if (!header || header->empty()) {
    // Without a valid session the answer is 401, whatever else the request lacks.
    if (auto caller = require_user(req, services); !caller) return std::unexpected(caller.error());
    return std::unexpected(HttpError::bad_request("Toko aktif belum dipilih."));
  }
  return authorize(req, services, *header, need);
}

std::expected<StoreAccess, HttpError> require_store(const Request& req, Services& services,
                                                    const std::string& organization_id, Need need) {
  return authorize(req, services, organization_id, need);
}

}  // namespace tavelo::http
