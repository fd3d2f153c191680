#pragma once

#include <expected>
#include <optional>
#include <string>

#include "db/sessions_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// Name of the session cookie.
constexpr const char* kSessionCookie = "tavelo_session";

// The signed-in caller of a request.
struct Caller {
  db::User user;
  db::Session session;
  std::string token;
};

enum class Need { member, admin };

// The caller together with the store the request is for.
struct StoreAccess {
  Caller caller;
  std::string organization_id;
  std::string role;  // "admin" or "user"
};

// The session token a request carries: "Authorization: Bearer <token>" first, then the session
// cookie. A cookie on a request that changes something must come from an allowed origin (or
// carry no Origin), so that other sites cannot act with a visitor's cookie.
std::optional<std::string> session_token(const Request& req, const Services& services);

// 401 "Sesi berakhir. Masuk kembali." without a valid session.
std::expected<Caller, HttpError> require_user(const Request& req, Services& services);

// The store named by X-Tavelo-Organization: 400 when the header is missing, 401 without a
// session, 404 "Toko tidak ditemukan." when the caller is not a member (whether or not the
// store exists), 403 when a member lacks Need::admin.
std::expected<StoreAccess, HttpError> require_store(const Request& req, Services& services,
                                                    Need need = Need::member);

// Same, for the store named in the path.
std::expected<StoreAccess, HttpError> require_store(const Request& req, Services& services,
                                                    const std::string& organization_id, Need need);

}  // namespace tavelo::http
