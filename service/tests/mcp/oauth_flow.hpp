#pragma once

// An outside AI application's side of the OAuth flow and of MCP, spoken over HTTP to the real
// service, for tests.

#include <optional>
#include <string>

#include "store_data_client.hpp"

namespace tavelo::testing {

struct HttpAnswer {
  int status = 0;
  Json body;
  std::string location;          // Location header
  std::string www_authenticate;  // WWW-Authenticate header
};

// A PKCE verifier with its S256 challenge, computed here from RFC 7636's definition.
struct Pkce {
  std::string verifier;
  std::string challenge;
};
Pkce new_pkce();

struct Tokens {
  std::string access;
  std::string refresh;
};

class OAuthApp {
 public:
  OAuthApp(const ServiceProcess& service, std::string name,
           std::string redirect_uri = "http://127.0.0.1:9/callback");

  HttpAnswer register_client(const Json& metadata) const;
  // GET /oauth/authorize with the parameters given (empty values are left out).
  HttpAnswer authorize(const std::string& client_id, const std::string& redirect_uri,
                       const std::string& challenge, const std::string& scope,
                       const std::string& method = "S256") const;
  // The ticket of a successful authorization.
  std::string ticket(const std::string& scope = "tavelo:read", const Pkce& pkce = new_pkce()) const;
  // POST /oauth/approve as `admin`.
  HttpAnswer approve(const StoreClient& admin, const std::string& ticket, bool approved,
                     const std::optional<std::string>& organization_id) const;
  HttpAnswer token(const Json& form) const;
  HttpAnswer exchange(const std::string& code, const std::string& verifier,
                      const std::optional<std::string>& redirect_uri = std::nullopt) const;
  HttpAnswer refresh(const std::string& refresh_token) const;
  // The whole flow, approved by `admin` for its store.
  Tokens connect(const StoreClient& admin, const std::string& scope = "tavelo:read") const;

  HttpAnswer mcp(const std::string& access_token, const std::string& raw_body,
                 const std::string& store_header = "") const;
  HttpAnswer call_tool(const std::string& access_token, const std::string& tool,
                       const Json& arguments) const;

  const std::string& client_id() const { return client_id_; }
  const std::string& redirect_uri() const { return redirect_uri_; }

 private:
  const ServiceProcess* service_;
  std::string name_;
  std::string redirect_uri_;
  std::string client_id_;
};

// The readable part of an approval ticket (null when it is not Base64url JSON).
Json decode_ticket_payload(const std::string& ticket);

// A query parameter of a URL (decoded), or "" when absent.
std::string query_param(const std::string& url, const std::string& name);

}  // namespace tavelo::testing
