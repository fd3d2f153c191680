/*
 * Checks the Origin header before routing, against a list the handler owns. An OPTIONS request
 * with an Origin is answered here, while other methods go on to their routes, carrying the CORS
 * headers if the origin is listed.
 */
#include "http/cors.hpp"

#include <algorithm>

#include "http/router.hpp"

namespace tavelo::http {

bool origin_allowed(const std::vector<std::string>& allowed_origins, const std::string& origin) {
  // The whole string must match, so a listed origin without a port does not cover the same host
  // with one.
  return std::find(allowed_origins.begin(), allowed_origins.end(), origin) != allowed_origins.end();
}

void install_cors(httplib::Server& server, std::vector<std::string> allowed_origins) {
  server.set_pre_routing_handler(
      [allowed = std::move(allowed_origins)](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Origin")) return httplib::Server::HandlerResponse::Unhandled;
        auto origin = req.get_header_value("Origin");
        bool allowed_origin = origin_allowed(allowed, origin);
        if (allowed_origin) {
          // The origin is echoed because browsers refuse a wildcard together with credentials;
          // Vary keeps caches from reusing the answer for another origin.
          res.set_header("Access-Control-Allow-Origin", origin);
          res.set_header("Access-Control-Allow-Credentials", "true");
          res.set_header("Vary", "Origin");
        }
        if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
        if (!allowed_origin) {
          write_error(res, HttpError{403, "Asal permintaan tidak diizinkan.", {}});
          return httplib::Server::HandlerResponse::Handled;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
        res.set_header("Access-Control-Allow-Headers",
                       "Authorization, Content-Type, Accept, X-Tavelo-Organization, "
                       "X-Tavelo-Local, X-Tavelo-Native-Transfer, X-Tavelo-History-Owner");
        res.set_header("Access-Control-Max-Age", "600");
        return httplib::Server::HandlerResponse::Handled;
      });
}

}  // namespace tavelo::http
