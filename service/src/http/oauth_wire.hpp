#pragma once

// What the OAuth server of outside AI applications and its MCP resource share: addresses,
// scopes and the error answers of RFC 6749.

#include <string>
#include <utility>
#include <vector>

#include "http/oauth_form.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

constexpr const char* kReadScope = "tavelo:read";
constexpr const char* kWriteScope = "tavelo:write";

// The base the REST routes answer at on the request's origin: the API origin itself, or "/api"
// on the web edition. It is also the OAuth issuer.
std::string rest_base(const Request& req, const Services& services);
// The MCP server's address on the request's origin.
std::string mcp_url(const Request& req, const Services& services);
// Where the protected resource metadata of that address is served.
std::string resource_metadata_url(const Request& req, const Services& services);

// Whether a scope text (space-separated) names `scope`.
bool has_scope(const std::string& scopes, const std::string& scope);

// {"error", "error_description"} with `status`, never cached.
Reply oauth_error(int status, const std::string& error, const std::string& description);

// `url` with the parameters appended to its query, each value encoded.
std::string with_query(std::string url,
                       const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace tavelo::http
