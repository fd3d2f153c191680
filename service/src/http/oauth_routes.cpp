/*
 * Publishes the OAuth discovery documents, registers public clients and turns an authorization
 * request into a pending approval. A client first registers its redirect URIs; authorize later
 * accepts only an address equal to one of them. authorize grants nothing itself: it stores the
 * checked parameters under the digest of a fresh ticket and redirects the browser, carrying that
 * ticket, to the approval page on the web origin. Both steps look at a rate limiter before they
 * write and record the attempt after the write has succeeded.
 */
#include "http/oauth_routes.hpp"

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>

#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "http/client_address.hpp"
#include "http/json_input.hpp"
#include "http/oauth_wire.hpp"
#include "json_parse.hpp"
#include "tokens.hpp"

namespace tavelo::http {
namespace {

// The refusal text in register_client spells this limit out as "1 to 10", so the two have to
// change together.
constexpr std::size_t kMaxRedirectUris = 10;
constexpr std::size_t kMaxUriLength = 2000;
constexpr std::size_t kMaxClientName = 100;
constexpr std::size_t kMaxState = 1000;
// Counted from one instant in authorize, which goes both into the ticket's readable part and into
// the stored row, so the page and the store agree on the expiry.
constexpr auto kTicketLifetime = std::chrono::minutes(10);
constexpr const char* kDefaultClientName = "Aplikasi AI";
constexpr std::int64_t kKeptUnapprovedClients = 500;
constexpr std::int64_t kKeptPendingApprovals = 1000;
constexpr const char* kTooManyText =
    "Terlalu banyak permintaan dari alamat ini. Coba lagi dalam 15 menit.";

// Every address is built from the same base as the issuer, so a document fetched on the web origin
// names only addresses under its "/api" and one fetched on the API origin only addresses there.
Json authorization_server_metadata(const Request& req, Services& services) {
  auto base = rest_base(req, services);
  return {{"issuer", base},
          {"authorization_endpoint", base + "/oauth/authorize"},
          {"token_endpoint", base + "/oauth/token"},
          {"registration_endpoint", base + "/oauth/register"},
          {"scopes_supported", {kReadScope, kWriteScope}},
          {"response_types_supported", {"code"}},
          {"grant_types_supported", {"authorization_code", "refresh_token"}},
          {"token_endpoint_auth_methods_supported", {"none"}},
          {"code_challenge_methods_supported", {"S256"}}};
}

Json protected_resource_metadata(const Request& req, Services& services) {
  return {{"resource", mcp_url(req, services)},
          {"authorization_servers", {rest_base(req, services)}},
          {"scopes_supported", {kReadScope, kWriteScope}},
          {"bearer_methods_supported", {"header"}},
          {"resource_name", "Tavelo"}};
}

// Web addresses over TLS, plain HTTP only to the loopback interface (desktop applications), and
// private-use schemes of native applications in reverse-domain form (RFC 8252 7.1), which no
// browser feature claims; never a fragment. Cursor's desktop callback predates that rule and is
// accepted as its one exact address.
bool acceptable_redirect_uri(const std::string& uri) {
  static const std::regex kLoopback(
      R"(^http://(127\.0\.0\.1|localhost|\[::1\])(:\d{1,5})?(/.*)?$)");
  static const std::regex kHttps(R"(^https://[A-Za-z0-9.\-]+(:\d{1,5})?(/.*)?$)");
  static const std::regex kReverseDomain(R"(^[a-z][a-z0-9\-]*(\.[a-z0-9\-]+)+:[^\s]+$)");
  // Compared as a whole string, since the scheme "cursor" has no dot and would fail
  // kReverseDomain.
  static const char* kKnownNative[] = {"cursor://anysphere.cursor-mcp/oauth/callback"};
  // Runs before the patterns so that they only ever see input of bounded length.
  if (uri.empty() || uri.size() > kMaxUriLength || uri.find('#') != std::string::npos) {
    return false;
  }
  // Refuses spaces, control characters and non-ASCII bytes. with_query copies the address
  // unencoded into a redirect, so a line break in it must be stopped here.
  for (unsigned char ch : uri) {
    if (ch <= 0x20 || ch >= 0x7f) return false;
  }
  for (const char* known : kKnownNative) {
    if (uri == known) return true;
  }
  return std::regex_match(uri, kLoopback) || std::regex_match(uri, kHttps) ||
         std::regex_match(uri, kReverseDomain);
}

// Where an approval sends the grant, as the approval page names it: the host (and port) of a web
// address, else the native application's scheme with its authority when it has one.
std::string redirect_host(const std::string& uri) {
  static const std::regex kStart(R"(^([a-z][a-z0-9+.\-]*):(//([^/?#]*))?)");
  std::smatch match;
  if (!std::regex_search(uri, match, kStart)) return uri;
  if (match[1] == "https" || match[1] == "http") return match[3];
  return match[0];
}

Reply registration_error(const std::string& error, const std::string& description) {
  return oauth_error(400, error, description);
}

// Every member must hold only values from `allowed` when given.
bool only_allowed(const Json& body, const char* member,
                  std::initializer_list<const char*> allowed) {
  auto it = body.find(member);
  // A missing or null member passes, and so does an empty array, because the loop then finds
  // nothing to refuse.
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  for (const auto& value : *it) {
    if (!value.is_string()) return false;
    bool known = false;
    for (const char* a : allowed) known = known || value.get<std::string>() == a;
    if (!known) return false;
  }
  return true;
}

// How many attempts `limiter` still allows the request's client; a refusal when none.
std::expected<std::string, Reply> within_limit(const Request& req, Services& services,
                                               auth::RateLimiter& limiter, const char* kind) {
  // The kind in front gives one client address separate keys for registering and for authorizing.
  // This function only looks at the limiter; it returns the key so that the caller can record the
  // attempt after its write.
  auto key = std::string(kind) + ":" + client_address(req.raw, services.settings);
  auto blocked = limiter.blocked(key);
  if (!blocked) {
    // Called for its effect only and its result dropped, because the client must get the error in
    // OAuth form.
    HttpError::internal(blocked.error());
    return std::unexpected(oauth_error(500, "server_error", "Internal error"));
  }
  if (*blocked) {
    auto reply = oauth_error(429, "temporarily_unavailable", kTooManyText);
    // These 900 seconds are the 15 minutes named in kTooManyText; keep both in step.
    reply.headers.emplace_back("Retry-After", "900");
    return std::unexpected(std::move(reply));
  }
  return key;
}

// RFC 7591. Every client is public and proves itself with PKCE, so no secret is issued.
Result register_client(const Request& req, Services& services) {
  auto limit_key = within_limit(req, services, services.client_registrations, "register");
  // The refusal is already a complete OAuth reply, so it is returned as an ordinary Reply and not
  // as an HttpError.
  if (!limit_key) return std::move(limit_key.error());
  if (req.raw.body.size() > kMaxJsonBody) {
    return registration_error("invalid_client_metadata", "Registration too large");
  }
  auto parsed = parse_json(req.raw.body);
  if (!parsed && parsed.error() == JsonFault::too_deep) {
    return registration_error("invalid_client_metadata", "Body nested deeper than 64 levels");
  }
  if (!parsed || !parsed->is_object()) {
    return registration_error("invalid_client_metadata", "Body must be a JSON object");
  }
  const Json& body = *parsed;
  auto uris = body.find("redirect_uris");
  if (uris == body.end() || !uris->is_array() || uris->empty() || uris->size() > kMaxRedirectUris) {
    return registration_error("invalid_redirect_uri", "redirect_uris must list 1 to 10 URIs");
  }
  // Filled step by step while the body is checked and stored only at the end, so one unacceptable
  // URI refuses the whole registration and leaves no row.
  db::OAuthClient client{new_uuid(), kDefaultClientName, {}, now_iso_utc()};
  for (const auto& uri : *uris) {
    if (!uri.is_string() || !acceptable_redirect_uri(uri.get<std::string>())) {
      return registration_error("invalid_redirect_uri", "Redirect URI not acceptable");
    }
    client.redirect_uris.push_back(uri.get<std::string>());
  }
  // A missing, null or empty name keeps the default. The limit counts bytes, not characters: 34
  // characters of three bytes each make 102 and are refused.
  if (auto name = body.find("client_name"); name != body.end() && !name->is_null()) {
    if (!name->is_string() || name->get<std::string>().size() > kMaxClientName) {
      return registration_error("invalid_client_metadata", "client_name not acceptable");
    }
    if (!name->get<std::string>().empty()) client.name = name->get<std::string>();
  }
  if (!only_allowed(body, "grant_types", {"authorization_code", "refresh_token"}) ||
      !only_allowed(body, "response_types", {"code"})) {
    return registration_error("invalid_client_metadata", "Unsupported grant or response type");
  }
  auto stored = db::transact(services.db, db::Access::write, [&](db::Connection& c) {
    return db::insert_oauth_client(c, client, kKeptUnapprovedClients);
  });
  if (!stored) return std::unexpected(HttpError::internal(stored.error()));
  // Counted only after the client is stored, so a registration refused for its content uses up no
  // attempt.
  if (auto counted = services.client_registrations.record(*limit_key); !counted) {
    return std::unexpected(HttpError::internal(counted.error()));
  }
  auto issued_at = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The grant and response types are fixed: a client that asked for fewer is still told the full
  // lists, and nothing of its choice is stored.
  auto reply = Reply::json({{"client_id", client.id},
                            {"client_id_issued_at", issued_at},
                            {"client_name", client.name},
                            {"redirect_uris", client.redirect_uris},
                            {"grant_types", {"authorization_code", "refresh_token"}},
                            {"response_types", {"code"}},
                            {"token_endpoint_auth_method", "none"}},
                           201);
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

// An S256 challenge is a SHA-256 digest in base64url without padding: 32 bytes are 256 bits, which
// at 6 bits a character take 43 characters.
bool is_pkce_challenge(const std::string& text) {
  static const std::regex kChallenge(R"(^[A-Za-z0-9_\-]{43}$)");
  return std::regex_match(text, kChallenge);
}

// The requested scope, written as granted: reading always, writing when asked for.
std::optional<std::string> granted_scope(const std::optional<std::string>& requested) {
  // Order and repetition do not matter: "tavelo:write" alone gives "tavelo:read tavelo:write", and
  // a missing or blank scope gives reading only. One unknown word refuses the whole request.
  bool write = false;
  if (requested) {
    std::istringstream words(*requested);
    std::string word;
    while (words >> word) {
      if (word == kWriteScope) {
        write = true;
      } else if (word != kReadScope) {
        return std::nullopt;
      }
    }
  }
  return write ? std::string(kReadScope) + " " + kWriteScope : std::string(kReadScope);
}

// RFC 6749 4.1.1 with PKCE. Faults in the client or its redirect URI are answered here, since
// the redirect cannot be trusted; so is every fault of a client no administrator has approved
// yet, whose redirect address nobody has seen (else this would send anyone's browser anywhere,
// with any state). Other faults go back to the registered redirect URI.
Result authorize(const Request& req, Services& services) {
  auto client_id = req.query("client_id").value_or("");
  // An empty client means that the id is unknown, which is kept apart from a storage failure, the
  // error side of the transaction's result.
  struct Known {
    std::optional<db::OAuthClient> client;
    bool approved = false;
  };
  auto known =
      db::transact(services.db, db::Access::read, [&](db::Connection& c) -> db::Stored<Known> {
        auto client = db::find_oauth_client(c, client_id);
        if (!client) return std::unexpected(client.error());
        if (!*client) return Known{};
        auto approved = db::oauth_client_approved(c, client_id);
        if (!approved) return std::unexpected(approved.error());
        return Known{std::move(*client), *approved};
      });
  if (!known) return std::unexpected(HttpError::internal(known.error()));
  if (!known->client) {
    return oauth_error(400, "invalid_request",
                       "Aplikasi AI ini tidak dikenal. Ulangi koneksi dari aplikasi AI.");
  }
  const auto& client = *known->client;
  const auto& registered = client.redirect_uris;
  auto redirect_uri = req.query("redirect_uri");
  // Leaving out redirect_uri is allowed only when the client registered exactly one, as there is
  // then no choice to make.
  if (!redirect_uri && registered.size() == 1) redirect_uri = registered.front();
  if (!redirect_uri ||
      std::find(registered.begin(), registered.end(), *redirect_uri) == registered.end()) {
    return oauth_error(400, "invalid_request",
                       "Alamat kembali ini tidak terdaftar untuk aplikasi AI tersebut.");
  }
  auto state = req.query("state");
  // Usable only below the redirect_uri check, since it dereferences that value and sends the
  // browser there. The client's state goes along on the redirect but is left out of the direct
  // answer to an unapproved client.
  auto refuse = [&](const std::string& error, const std::string& description) -> Result {
    if (!known->approved) {
      return oauth_error(400, error,
                         "Permintaan akses dari aplikasi AI ini tidak valid. Ulangi koneksi dari "
                         "aplikasi AI.");
    }
    std::vector<std::pair<std::string, std::string>> params = {{"error", error},
                                                               {"error_description", description}};
    if (state) params.emplace_back("state", *state);
    return Reply::redirect(with_query(*redirect_uri, params));
  };
  if (req.query("response_type").value_or("") != "code") {
    return refuse("unsupported_response_type", "Only response_type=code is supported");
  }
  auto challenge = req.query("code_challenge").value_or("");
  // A missing method is refused as well, because PKCE reads its absence as "plain", where the
  // challenge is the verifier itself.
  if (req.query("code_challenge_method").value_or("") != "S256" || !is_pkce_challenge(challenge)) {
    return refuse("invalid_request", "PKCE with code_challenge_method=S256 is required");
  }
  if (state && state->size() > kMaxState) return refuse("invalid_request", "state too long");
  auto scope = granted_scope(req.query("scope"));
  if (!scope) return refuse("invalid_scope", "Unknown scope");
  // resource is optional. Both origins' MCP addresses are accepted wherever the request arrived,
  // which is why they are spelled out here: mcp_url would give only the one of the request's own
  // origin.
  if (auto resource = req.query("resource"); resource &&
                                             *resource != services.api_origin + "/mcp" &&
                                             *resource != services.web_origin + "/api/mcp") {
    return refuse("invalid_target", "Unknown resource");
  }

  // Comes after every check, so only a request that is about to store a row can be limited. The
  // refusal is answered directly with 429, not through the redirect.
  auto limit_key = within_limit(req, services, services.authorization_requests, "authorize");
  if (!limit_key) return std::move(limit_key.error());

  auto expires = std::chrono::system_clock::now() + kTicketLifetime;
  auto exp_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(expires.time_since_epoch()).count();
  // The name is whatever the client registered; the host is what the administrator can check.
  Json payload = {{"exp", exp_ms},
                  {"client_name", client.name},
                  {"redirect_host", redirect_host(*redirect_uri)},
                  {"scope", *scope}};
  // This part is only encoded, not encrypted: whoever holds the ticket can read the name, host,
  // scope and expiry, so nothing secret may be added to the payload.
  auto readable = base64url(payload.dump());
  // The random part makes the ticket impossible to guess from its readable part. The digest covers
  // both, so a ticket with a changed payload no longer matches its row.
  auto ticket = readable + "." + random_token();
  // The row holds the ticket's digest and its readable part but not the random part, so the stored
  // data does not yield a usable ticket. The redirect URI, state and challenge are kept here
  // because the ticket does not carry them.
  db::PendingApproval approval{
      token_digest(ticket), client.id, readable, *redirect_uri, state, challenge, *scope,
      iso_utc(expires)};
  auto stored = db::transact(services.db, db::Access::write, [&](db::Connection& c) {
    return db::insert_pending_approval(c, approval, kKeptPendingApprovals);
  });
  if (!stored) return std::unexpected(HttpError::internal(stored.error()));
  if (auto counted = services.authorization_requests.record(*limit_key); !counted) {
    return std::unexpected(HttpError::internal(counted.error()));
  }
  // Leads to the web origin even when the request came in on the API origin.
  return Reply::redirect(
      with_query(services.web_origin + "/ai-connect/authorize", {{"ticket", ticket}}));
}

}  // namespace

// The handlers hold services by reference, so it must outlive the router. The two metadata
// handlers serve both origins, because they derive their addresses from each request.
void register_oauth_routes(Router& router, Services& services) {
  auto as_metadata = [&services](const Request& req) -> Result {
    return Reply::json(authorization_server_metadata(req, services));
  };
  auto pr_metadata = [&services](const Request& req) -> Result {
    return Reply::json(protected_resource_metadata(req, services));
  };
  // RFC 8414 and RFC 9728 put the issuer's and the resource's paths after the well-known name.
  router.on(Origin::api, Method::get, "/.well-known/oauth-authorization-server", as_metadata);
  router.on(Origin::web, Method::get, "/.well-known/oauth-authorization-server/api", as_metadata);
  // The suffix is optional on the API origin, so the document is found both with the resource's
  // path and without it.
  router.on(Origin::api, Method::get, "/.well-known/oauth-protected-resource(/mcp)?", pr_metadata);
  router.on(Origin::web, Method::get, "/.well-known/oauth-protected-resource/api/mcp", pr_metadata);
  router.rest(Method::post, "/oauth/register",
              [&services](const Request& req) { return register_client(req, services); });
  router.rest(Method::get, "/oauth/authorize",
              [&services](const Request& req) { return authorize(req, services); });
}

}  // namespace tavelo::http
