/*
 * Derives the addresses of the OAuth server and its MCP resource from the request's origin, and
 * builds the error replies and query strings the OAuth routes send. rest_base is the root of the
 * issuer and MCP addresses, so these stay consistent for one request.
 */
#include "http/oauth_wire.hpp"

#include <sstream>

#include "http/auth_guard.hpp"
#include "query_escape.hpp"

namespace tavelo::http {

std::string rest_base(const Request& req, const Services& services) {
  return req.origin == Origin::web ? services.web_origin + "/api" : services.api_origin;
}

std::string mcp_url(const Request& req, const Services& services) {
  return rest_base(req, services) + "/mcp";
}

std::string resource_metadata_url(const Request& req, const Services& services) {
  // RFC 9728: the well-known name goes between the origin and the resource's path.
  std::string path = req.origin == Origin::web ? "/api/mcp" : "/mcp";
  // Must equal the paths registered in register_oauth_routes.
  return own_origin(req, services) + "/.well-known/oauth-protected-resource" + path;
}

bool has_scope(const std::string& scopes, const std::string& scope) {
  std::istringstream words(scopes);
  std::string word;
  // Compares whole words, so "tavelo:readonly" does not count as "tavelo:read".
  while (words >> word) {
    if (word == scope) return true;
  }
  return false;
}

Reply oauth_error(int status, const std::string& error, const std::string& description) {
  auto reply = Reply::json({{"error", error}, {"error_description", description}}, status);
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

std::string with_query(std::string url,
                       const std::vector<std::pair<std::string, std::string>>& params) {
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : params) {
    url += separator + name + "=" + query_escape(value);
    separator = '&';
  }
  return url;
}

}  // namespace tavelo::http
