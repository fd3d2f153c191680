/*
 * Decides which origins may post sign-in data and which URLs a redirect may lead to. Both checks
 * accept the same set: the web origin, the API origin and whatever origin_allowed finds in the
 * configured list.
 */
#include "http/auth_guard.hpp"

#include "http/cors.hpp"

namespace tavelo::http {

const std::string& own_origin(const Request& req, const Services& services) {
  return req.origin == Origin::web ? services.web_origin : services.api_origin;
}

std::expected<void, HttpError> check_auth_post(const Request& req, const Services& services) {
  if (auto origin = req.header("Origin")) {
    bool trusted = *origin == services.web_origin || *origin == services.api_origin ||
                   origin_allowed(services.settings.allowed_origins, *origin);
    if (!trusted) {
      return std::unexpected(HttpError{403, "Asal permintaan tidak diizinkan.", "INVALID_ORIGIN"});
    }
  }
  // A prefix test, so a parameter such as "; charset=utf-8" passes.
  auto type = req.header("Content-Type").value_or("");
  if (!type.starts_with("application/json")) {
    return std::unexpected(
        HttpError{415, "Data harus dikirim dalam format JSON.", "UNSUPPORTED_MEDIA_TYPE"});
  }
  return {};
}

std::optional<std::string> trusted_redirect(const Request& req, const Services& services,
                                            const std::string& url) {
  if (url.empty() || url.size() > 2048) return std::nullopt;
  // Browsers read a backslash as a slash and drop tabs and line breaks, so "/\host" could
  // otherwise pass as a local path and lead elsewhere.
  for (char ch : url) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\') return std::nullopt;
  }
  if (url.front() == '/') {
    if (url.size() > 1 && url[1] == '/') return std::nullopt;  // "//host" leaves the origin
    return own_origin(req, services) + url;
  }
  auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return std::nullopt;
  auto path_start = url.find_first_of("/?#", scheme_end + 3);
  auto origin = url.substr(0, path_start);
  if (origin.find('@') != std::string::npos) return std::nullopt;
  bool trusted = origin == services.web_origin || origin == services.api_origin ||
                 origin_allowed(services.settings.allowed_origins, origin);
  if (!trusted) return std::nullopt;
  return url;
}

}  // namespace tavelo::http
