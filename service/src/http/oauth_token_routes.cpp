/*
 * Answers the token endpoint by exchanging an authorization code or a refresh token for a new pair
 * of access and refresh tokens. token picks the exchange by grant_type and turns its result into a
 * reply. Each exchange uses up the presented secret and stores the new pair in one write
 * transaction, so a failure while storing leaves the old secret usable. Detected reuse is the
 * exception among refusals: its transaction is committed so that the revocation lasts.
 */
#include <chrono>
#include <regex>

#include "auth/crypto.hpp"
#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "http/oauth_routes.hpp"
#include "http/oauth_wire.hpp"
#include "tokens.hpp"

namespace tavelo::http {
namespace {

constexpr auto kAccessLifetime = std::chrono::hours(1);
constexpr auto kRefreshLifetime = std::chrono::days(30);

// A refused token request; storage failures become server_error and are logged.
struct Refusal {
  Reply reply;
  // The detail goes only to HttpError::internal, whose result is dropped; the client sees a
  // general text in OAuth form.
  static Refusal internal(std::string detail) {
    HttpError::internal(std::move(detail));
    return {oauth_error(500, "server_error", "Internal error")};
  }
};

Refusal refusal(int status, const std::string& error, const std::string& description) {
  return {oauth_error(status, error, description)};
}

Refusal invalid_grant(const std::string& description) {
  return refusal(400, "invalid_grant", description);
}

using Issued = std::expected<Json, Refusal>;
// The outcome of an exchange's transaction: an outer refusal rolls it back; an inner one is
// committed, because ending a reused grant must last although the request is refused.
using Settled = std::expected<Issued, Refusal>;

// std::in_place makes the outer result a success and std::unexpect puts the refusal inside it.
// Returning a plain std::unexpected would fill the outer error instead and roll the revocation
// back.
Settled reuse_refused() {
  return Settled(std::in_place, std::unexpect,
                 invalid_grant("Reused grant: every token of it is revoked"));
}

// Runs after the transaction has ended, when it no longer matters which layer a refusal came from,
// and merges the two.
Issued settled(Settled outcome) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  return std::move(*outcome);
}

// A new access token and refresh token for the connection (RFC 6749 5.1).
Issued issue_tokens(db::Connection& c, const db::Grant& grant) {
  auto now = std::chrono::system_clock::now();
  // The plain tokens exist only in the reply; the store gets their digests, so a lost token cannot
  // be read back from it.
  auto access = random_token();
  auto refresh = random_token();
  auto a = db::insert_token(c, token_digest(access), grant.connection_id, db::TokenKind::access,
                            iso_utc(now + kAccessLifetime));
  if (!a) return std::unexpected(Refusal::internal(a.error()));
  auto r = db::insert_token(c, token_digest(refresh), grant.connection_id, db::TokenKind::refresh,
                            iso_utc(now + kRefreshLifetime));
  if (!r) return std::unexpected(Refusal::internal(r.error()));
  // expires_in comes from the same constant as the stored expiry: one hour is reported as 3600
  // seconds.
  return Json{{"access_token", access},
              {"token_type", "Bearer"},
              {"expires_in", std::chrono::seconds(kAccessLifetime).count()},
              {"refresh_token", refresh},
              {"scope", grant.scope}};
}

// New tokens for the grant; a failure to store them rolls the exchange back.
Settled issued_for(db::Connection& c, const db::Grant& grant) {
  auto issued = issue_tokens(c, grant);
  if (!issued) return std::unexpected(std::move(issued.error()));
  return Settled(std::in_place, std::move(*issued));
}

// The length and alphabet that RFC 7636 sets for a verifier.
bool is_pkce_verifier(const std::string& text) {
  static const std::regex kVerifier(R"(^[A-Za-z0-9\-._~]{43,128}$)");
  return std::regex_match(text, kVerifier);
}

Issued exchange_code(Services& services, const std::string& client_id, const Request& req) {
  auto code = req.query("code");
  auto redirect_uri = req.query("redirect_uri");
  auto verifier = req.query("code_verifier");
  // redirect_uri is required here even when authorize filled it in from the client's single
  // registered address.
  if (!code || !redirect_uri || !verifier) {
    return std::unexpected(
        refusal(400, "invalid_request", "code, redirect_uri and code_verifier are required"));
  }
  // Checked before the transaction, so a malformed verifier does not touch the code.
  if (!is_pkce_verifier(*verifier)) {
    return std::unexpected(refusal(400, "invalid_request", "Malformed code_verifier"));
  }
  return settled(db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Settled {
    auto taken = db::take_code(c, token_digest(*code), now_iso_utc());
    if (!taken) return std::unexpected(Refusal::internal(taken.error()));
    // Has to come before the checks below: their refusals are outer ones and roll back, which
    // would also undo the revocation.
    if (taken->reused) return reuse_refused();
    const auto& grant = taken->grant;
    // One text covers an unknown code, an expired one and one of another client, so the answer
    // does not tell which it was.
    if (!grant || grant->client_id != client_id) {
      return std::unexpected(invalid_grant("Unknown, used or expired code"));
    }
    if (grant->redirect_uri != *redirect_uri) {
      return std::unexpected(invalid_grant("redirect_uri does not match"));
    }
    if (!auth::pkce_s256_matches(*verifier, grant->code_challenge)) {
      return std::unexpected(invalid_grant("code_verifier does not match"));
    }
    return issued_for(c, *grant);
  }));
}

// Refresh tokens rotate: each is good for one exchange, which also issues the next one.
Issued refresh(Services& services, const std::string& client_id, const Request& req) {
  auto token = req.query("refresh_token");
  if (!token) {
    return std::unexpected(refusal(400, "invalid_request", "refresh_token is required"));
  }
  auto digest = token_digest(*token);
  return settled(db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Settled {
    // Marking the old token as used and storing the new pair share this transaction. If issuing
    // fails, the mark is rolled back too and the client can try again with the same token.
    auto used = db::use_refresh_token(c, digest, now_iso_utc());
    if (!used) return std::unexpected(Refusal::internal(used.error()));
    if (used->reused) return reuse_refused();
    if (!used->grant || used->grant->client_id != client_id) {
      return std::unexpected(invalid_grant("Unknown, expired or revoked refresh token"));
    }
    return issued_for(c, *used->grant);
  }));
}

Result token(const Request& req, Services& services) {
  if (auto form = parse_oauth_form(req.raw.body); !form) {
    return oauth_error(400, "invalid_request", form.error());
  }
  auto grant_type = req.query("grant_type").value_or("");
  auto client_id = req.query("client_id");
  // Starts as the answer for an unknown grant type; only the two supported types replace it.
  Issued issued = std::unexpected(
      refusal(400, "unsupported_grant_type", "Use authorization_code or refresh_token"));
  if (grant_type == "authorization_code" || grant_type == "refresh_token") {
    // Clients are public and have no secret, so the client_id is all that identifies them, and
    // both exchanges compare it with the grant's.
    if (!client_id) return oauth_error(401, "invalid_client", "client_id is required");
    issued = grant_type == "authorization_code" ? exchange_code(services, *client_id, req)
                                                : refresh(services, *client_id, req);
  }
  if (!issued) return issued.error().reply;
  auto reply = Reply::json(std::move(*issued));
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

}  // namespace

void register_oauth_token_routes(Router& router, Services& services) {
  router.rest(Method::post, "/oauth/token",
              [&services](const Request& req) { return token(req, services); });
}

}  // namespace tavelo::http
