/*
 * Builds the Set-Cookie values that begin and end a browser session, with attributes chosen by the
 * origin the request arrived on.
 */
#include "http/session_cookie.hpp"

#include "db/sessions_store.hpp"
#include "http/access.hpp"

namespace tavelo::http {
namespace {

std::string attributes(Origin origin) {
  return origin == Origin::web ? "; Path=/; HttpOnly; SameSite=Lax"
                               : "; Path=/; HttpOnly; SameSite=None; Secure";
}

}  // namespace

std::string session_cookie(Origin origin, const std::string& token) {
  auto max_age = std::chrono::duration_cast<std::chrono::seconds>(db::kSessionLifetime).count();
  return std::string(kSessionCookie) + "=" + token + attributes(origin) +
         "; Max-Age=" + std::to_string(max_age);
}

// Repeats the name and path of session_cookie, since a browser removes a cookie only when these
// match.
std::string cleared_session_cookie(Origin origin) {
  return std::string(kSessionCookie) + "=" + attributes(origin) + "; Max-Age=0";
}

}  // namespace tavelo::http
