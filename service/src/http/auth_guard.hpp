#pragma once

#include <expected>

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// Sign-in requests that set a session must come as JSON from an allowed origin (or from no
// browser origin at all). A form on another site can neither send JSON nor pass the origin
// check, so it cannot sign a visitor into someone else's account.
std::expected<void, HttpError> check_auth_post(const Request& req, const Services& services);

// An absolute URL on one of our origins or an allowed origin, or a path on the request's own
// origin; returns the absolute form, or nullopt when the URL points elsewhere.
std::optional<std::string> trusted_redirect(const Request& req, const Services& services,
                                            const std::string& url);

// The origin a request arrived on, e.g. "http://127.0.0.1:8781".
const std::string& own_origin(const Request& req, const Services& services);

}  // namespace tavelo::http
