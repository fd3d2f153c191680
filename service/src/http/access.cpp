#include "http/access.hpp"

#include "http/cors.hpp"
#include "store/organizations_store.hpp"

namespace tavelo::http {
namespace {

constexpr const char* kSessionEnded = "Sesi berakhir. Masuk kembali.";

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
  if (auto header = req.header("Authorization")) {
    constexpr std::string_view kBearer = "Bearer ";
    if (header->size() > kBearer.size() && header->compare(0, kBearer.size(), kBearer) == 0) {
      return header->substr(kBearer.size());
    }
    return std::nullopt;
  }
  auto cookie = req.cookie(kSessionCookie);
  if (!cookie || cookie->empty()) return std::nullopt;
  if (changes_something(req) && !origin_trusted(req, services)) return std::nullopt;
  return cookie;
}

namespace {

std::expected<std::string, HttpError> token_of(const Request& req, const Services& services) {
  auto token = session_token(req, services);
  if (!token || token->size() > 512) return std::unexpected(HttpError{401, kSessionEnded, {}});
  return *token;
}

std::expected<Caller, HttpError> caller_of(store::Connection& c, const std::string& token) {
  auto session = store::find_session(c, token);
  if (!session) return std::unexpected(HttpError::internal(session.error()));
  if (!*session) return std::unexpected(HttpError{401, kSessionEnded, {}});
  auto user = store::find_user(c, (*session)->user_id);
  if (!user) return std::unexpected(HttpError::internal(user.error()));
  if (!*user) return std::unexpected(HttpError{401, kSessionEnded, {}});
  return Caller{**user, **session, token};
}

// The caller and their role in the store, read in one transaction: every request that works
// on a store pays for it, so it is one transaction, not two.
std::expected<StoreAccess, HttpError> authorize(const Request& req, Services& services,
                                                const std::string& organization_id, Need need) {
  auto token = token_of(req, services);
  if (!token) return std::unexpected(token.error());
  auto access =
      store::transact(services.db, store::Access::read,
                      [&](store::Connection& c) -> std::expected<StoreAccess, HttpError> {
                        auto caller = caller_of(c, *token);
                        if (!caller) return std::unexpected(caller.error());
                        auto found = store::role_in(c, organization_id, caller->user.id);
                        if (!found) return std::unexpected(HttpError::internal(found.error()));
                        // Whether the store exists is the members' business only: an outsider gets
                        // the same answer for any id, so ids cannot be probed.
                        if (!*found)
                          return std::unexpected(HttpError::not_found("Toko tidak ditemukan."));
                        return StoreAccess{std::move(*caller), organization_id, std::move(**found)};
                      });
  if (!access) return access;
  if (need == Need::admin && access->role != "admin") {
    return std::unexpected(HttpError{403, "Hanya admin toko yang dapat melakukan ini.", {}});
  }
  return access;
}

}  // namespace

std::expected<Caller, HttpError> require_user(const Request& req, Services& services) {
  auto token = token_of(req, services);
  if (!token) return std::unexpected(token.error());
  return store::transact(services.db, store::Access::read,
                         [&](store::Connection& c) { return caller_of(c, *token); });
}

std::expected<StoreAccess, HttpError> require_store(const Request& req, Services& services,
                                                    Need need) {
  auto header = req.header("X-Tavelo-Organization");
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
