#pragma once

#include <string>

#include "http/router.hpp"

namespace tavelo::http {

// Set-Cookie values for the session cookie. The web edition's is SameSite=Lax (same-origin
// client); the API origin's is SameSite=None; Secure so that the desktop window, a different
// site, can read its session with credentials (browsers treat 127.0.0.1 as secure).
std::string session_cookie(Origin origin, const std::string& token);
std::string cleared_session_cookie(Origin origin);

}  // namespace tavelo::http
