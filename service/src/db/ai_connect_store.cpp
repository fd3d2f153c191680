/*
 * Runs the SQL for outside applications from registration and approval through to codes, tokens,
 * use and revocation. An approved request leads to a connection row, and codes and tokens hang on
 * that row, so lookups join it and stop finding them once it is revoked. Codes and refresh tokens
 * share one routine that lets a secret be used once and ends the connection on a second use.
 * Nothing here opens a transaction, so functions with several statements are atomic only if the
 * caller runs them inside one. Times are compared as text and must all have the form iso_utc
 * gives.
 */
#include "db/ai_connect_store.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "clock.hpp"

namespace tavelo::db {
namespace {

// A LIMIT that every backend reads as "no limit", for an OFFSET alone.
constexpr std::int64_t kAllRows = std::numeric_limits<std::int64_t>::max();

// These words are what the kind column holds; the query in use_refresh_token spells 'refresh' out
// itself, so the two must stay the same.
const char* kind_text(TokenKind kind) { return kind == TokenKind::access ? "access" : "refresh"; }

// The row must carry all seven column names. Token queries have no redirect address or challenge
// of their own and select NULL under those names to fit.
Grant grant_of(const Row& r) {
  return Grant{r.text("connection_id"), r.text("organization_id"), r.text("user_id"),
               r.text("client_id"),     r.text("scope"),           r.text("redirect_uri"),
               r.text("code_challenge")};
}

// Revokes the connection and drops every token and code it holds.
Stored<void> end_grant(Connection& c, const std::string& connection_id, const std::string& now) {
  // COALESCE keeps the first revocation time when a connection is ended again.
  auto revoked =
      c.execute("UPDATE ai_connections SET revoked_at = COALESCE(revoked_at, ?) WHERE id = ?",
                {now, connection_id});
  if (!revoked) return std::unexpected(revoked.error());
  for (const char* sql : {"DELETE FROM oauth_tokens WHERE connection_id = ?",
                          "DELETE FROM oauth_codes WHERE connection_id = ?"}) {
    auto dropped = c.execute(sql, {connection_id});
    if (!dropped) return std::unexpected(dropped.error());
  }
  return {};
}

// Presents a one-time secret: `find` reads its grant with `used_at` and `expires_at`, `mark`
// sets `used_at` only while it is unset. A secret already used, or used by a concurrent
// exchange between the two, ends its grant.
Stored<Presented> present_once(Connection& c, std::string_view find, std::string_view mark,
                               const std::string& digest, const std::string& now) {
  auto rows = c.query(find, {digest});
  if (!rows) return std::unexpected(rows.error());
  // No row means an unknown digest or a connection already revoked, since both callers' queries
  // leave revoked ones out. Neither counts as reuse.
  if (rows->empty()) return Presented{};
  const auto& r = rows->front();
  bool used = r.optional_text("used_at").has_value();
  if (!used) {
    // Expiry matters only for an unused secret, which then yields nothing and leaves the
    // connection alone. A used one that is still stored ends the grant even after its expiry.
    if (r.text("expires_at") <= now) return Presented{};
    auto marked = c.execute(mark, {now, digest});
    if (!marked) return std::unexpected(marked.error());
    // The update touches one row if this call was first. If another exchange marked the secret
    // after the read above, it touches none, and this call is treated as the second use.
    used = *marked != 1;
    if (!used) return Presented{grant_of(r), false};
  }
  // Reached both when the row was already marked and when the mark was lost to a concurrent call.
  auto ended = end_grant(c, r.text("connection_id"), now);
  if (!ended) return std::unexpected(ended.error());
  return Presented{std::nullopt, true};
}

}  // namespace

Stored<void> insert_oauth_client(Connection& c, const OAuthClient& client, std::int64_t keep) {
  auto done = c.execute(
      "INSERT INTO oauth_clients (id, name, redirect_uris, created_at) VALUES (?, ?, ?, ?)",
      {client.id, client.name, nlohmann::json(client.redirect_uris).dump(), client.created_at});
  if (!done) return std::unexpected(done.error());
  // Runs after the insert, so the new client counts among the `keep`. With keep 100 and 103
  // unapproved clients, OFFSET skips the newest 100 and the 3 oldest are deleted. Clients with any
  // connection are neither counted nor deleted; the id settles equal creation times.
  auto trimmed = c.execute(
      "DELETE FROM oauth_clients WHERE id IN (SELECT k.id FROM oauth_clients k "
      "WHERE NOT EXISTS (SELECT 1 FROM ai_connections x WHERE x.client_id = k.id) "
      "ORDER BY k.created_at DESC, k.id DESC LIMIT ? OFFSET ?)",
      {kAllRows, keep});
  if (!trimmed) return std::unexpected(trimmed.error());
  return {};
}

Stored<bool> oauth_client_approved(Connection& c, const std::string& client_id) {
  // Revoked connections count as well, because revoking sets a time on the row and does not delete
  // it.
  auto rows =
      c.query("SELECT 1 AS found FROM ai_connections WHERE client_id = ? LIMIT 1", {client_id});
  if (!rows) return std::unexpected(rows.error());
  return !rows->empty();
}

Stored<std::optional<OAuthClient>> find_oauth_client(Connection& c, const std::string& id) {
  auto rows =
      c.query("SELECT id, name, redirect_uris, created_at FROM oauth_clients WHERE id = ?", {id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<OAuthClient>{};
  const auto& r = rows->front();
  // Parsing with exceptions off turns malformed text into a value that is not an array, so the
  // client comes back with no redirect addresses instead of an exception being thrown.
  auto uris = nlohmann::json::parse(r.text("redirect_uris"), nullptr, false);
  OAuthClient client{r.text("id"), r.text("name"), {}, r.text("created_at")};
  if (uris.is_array()) {
    for (const auto& uri : uris) {
      if (uri.is_string()) client.redirect_uris.push_back(uri.get<std::string>());
    }
  }
  return std::optional<OAuthClient>{std::move(client)};
}

Stored<void> insert_pending_approval(Connection& c, const PendingApproval& a, std::int64_t keep) {
  // Requests nobody decided are of no use once expired.
  auto swept = c.execute("DELETE FROM oauth_requests WHERE expires_at <= ?", {now_iso_utc()});
  if (!swept) return std::unexpected(swept.error());
  auto done = c.execute(
      "INSERT INTO oauth_requests (ticket_digest, client_id, payload, redirect_uri, state, "
      "code_challenge, scope, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {a.ticket_digest, a.client_id, a.payload, a.redirect_uri, nullable(a.state), a.code_challenge,
       a.scope, a.expires_at});
  if (!done) return std::unexpected(done.error());
  // Every request lives equally long, so the latest to expire are the newest.
  auto trimmed = c.execute(
      "DELETE FROM oauth_requests WHERE ticket_digest IN (SELECT ticket_digest FROM "
      "oauth_requests WHERE used_at IS NULL "
      "ORDER BY expires_at DESC, ticket_digest DESC LIMIT ? OFFSET ?)",
      {kAllRows, keep});
  if (!trimmed) return std::unexpected(trimmed.error());
  return {};
}

Stored<std::optional<PendingApproval>> take_pending_approval(Connection& c,
                                                             const std::string& ticket_digest,
                                                             const std::string& now) {
  // Check and mark are a single statement, so of two simultaneous decisions only one gets the row
  // back. Unknown, decided and expired tickets all give the same empty result.
  auto rows = c.query(
      "UPDATE oauth_requests SET used_at = ? "
      "WHERE ticket_digest = ? AND used_at IS NULL AND expires_at > ? "
      "RETURNING client_id, payload, redirect_uri, state, code_challenge, scope, expires_at",
      {now, ticket_digest, now});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<PendingApproval>{};
  const auto& r = rows->front();
  return std::optional<PendingApproval>{PendingApproval{
      ticket_digest, r.text("client_id"), r.text("payload"), r.text("redirect_uri"),
      r.optional_text("state"), r.text("code_challenge"), r.text("scope"), r.text("expires_at")}};
}

// Must be stored before its codes and tokens can be used, because their lookups join this row.
Stored<void> insert_connection(Connection& c, const AiConnection& x) {
  auto done = c.execute(
      "INSERT INTO ai_connections (id, organization_id, user_id, client_id, scope, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {x.id, x.organization_id, x.user_id, x.client_id, x.scope, x.created_at});
  if (!done) return std::unexpected(done.error());
  return {};
}

// The redirect address and challenge are kept with the code so that take_code can hand them back
// in the grant; nothing here compares them with what the application sends.
Stored<void> insert_code(Connection& c, const std::string& digest, const std::string& connection_id,
                         const std::string& redirect_uri, const std::string& code_challenge,
                         const std::string& expires_at) {
  auto done = c.execute(
      "INSERT INTO oauth_codes (digest, connection_id, redirect_uri, code_challenge, expires_at) "
      "VALUES (?, ?, ?, ?, ?)",
      {digest, connection_id, redirect_uri, code_challenge, expires_at});
  if (!done) return std::unexpected(done.error());
  return {};
}

// The mark repeats the `used_at IS NULL` test because the row may change between the read and the
// update.
Stored<Presented> take_code(Connection& c, const std::string& digest, const std::string& now) {
  return present_once(
      c,
      "SELECT k.connection_id, x.organization_id, x.user_id, x.client_id, x.scope, "
      "k.redirect_uri, k.code_challenge, k.used_at, k.expires_at FROM oauth_codes k "
      "JOIN ai_connections x ON x.id = k.connection_id "
      "WHERE k.digest = ? AND x.revoked_at IS NULL",
      "UPDATE oauth_codes SET used_at = ? WHERE digest = ? AND used_at IS NULL", digest, now);
}

Stored<void> insert_token(Connection& c, const std::string& digest,
                          const std::string& connection_id, TokenKind kind,
                          const std::string& expires_at) {
  auto done = c.execute(
      "INSERT INTO oauth_tokens (digest, connection_id, kind, expires_at) VALUES (?, ?, ?, ?)",
      {digest, connection_id, std::string(kind_text(kind)), expires_at});
  if (!done) return std::unexpected(done.error());
  return {};
}

// Reads without marking, so a token found here can be presented again until it expires. A refresh
// token already exchanged is no longer found, and a token of the other kind is treated as unknown.
Stored<std::optional<Grant>> find_token(Connection& c, const std::string& digest, TokenKind kind,
                                        const std::string& now) {
  auto rows = c.query(
      "SELECT t.connection_id, x.organization_id, x.user_id, x.client_id, x.scope, "
      "NULL AS redirect_uri, NULL AS code_challenge FROM oauth_tokens t JOIN ai_connections x ON "
      "x.id = t.connection_id "
      "WHERE t.digest = ? AND t.kind = ? AND t.used_at IS NULL AND t.expires_at > ? "
      "AND x.revoked_at IS NULL",
      {digest, std::string(kind_text(kind)), now});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Grant>{};
  return std::optional<Grant>{grant_of(rows->front())};
}

Stored<Presented> use_refresh_token(Connection& c, const std::string& digest,
                                    const std::string& now) {
  // Clears the expired tokens of the connection that owns the presented one; an unknown digest
  // matches no connection and deletes nothing. If the presented token has itself expired, it goes
  // too, so the lookup below finds no row and reports neither a grant nor reuse.
  auto swept = c.execute(
      "DELETE FROM oauth_tokens WHERE expires_at <= ? AND connection_id = "
      "(SELECT connection_id FROM oauth_tokens WHERE digest = ?)",
      {now, digest});
  if (!swept) return std::unexpected(swept.error());
  // The kind is fixed in the query, so an access token presented here finds nothing and is not
  // marked used.
  return present_once(c,
                      "SELECT t.connection_id, x.organization_id, x.user_id, x.client_id, x.scope, "
                      "NULL AS redirect_uri, NULL AS code_challenge, t.used_at, t.expires_at "
                      "FROM oauth_tokens t JOIN ai_connections x ON x.id = t.connection_id "
                      "WHERE t.digest = ? AND t.kind = 'refresh' AND x.revoked_at IS NULL",
                      "UPDATE oauth_tokens SET used_at = ? WHERE digest = ? AND used_at IS NULL",
                      digest, now);
}

Stored<void> record_use(Connection& c, const Grant& grant, const std::optional<std::string>& tool,
                        const std::string& now) {
  auto touched = c.execute("UPDATE ai_connections SET last_used_at = ? WHERE id = ?",
                           {now, grant.connection_id});
  if (!touched) return std::unexpected(touched.error());
  // A call without a tool updates only the time of last use and leaves no activity row.
  if (!tool) return {};
  auto logged = c.execute(
      "INSERT INTO ai_activity (connection_id, organization_id, tool, created_at) "
      "VALUES (?, ?, ?, ?)",
      {grant.connection_id, grant.organization_id, *tool, now});
  if (!logged) return std::unexpected(logged.error());
  return {};
}

// Revoked connections are listed too, with their time in revoked_at. The id keeps the order stable
// when creation times are equal.
Stored<Rows> list_connections(Connection& c, const std::string& organization_id) {
  return c.query(
      "SELECT x.id, k.name, o.name AS organization_name, x.created_at, x.last_used_at, "
      "x.revoked_at, x.scope FROM ai_connections x "
      "JOIN oauth_clients k ON k.id = x.client_id "
      "JOIN organizations o ON o.id = x.organization_id "
      "WHERE x.organization_id = ? ORDER BY x.created_at DESC, x.id",
      {organization_id});
}

// Ordered by the activity id, not the time, so calls logged in the same millisecond still have a
// definite order.
Stored<Rows> list_activity(Connection& c, const std::string& organization_id, std::int64_t limit) {
  return c.query(
      "SELECT a.id, k.name AS client_name, a.tool, a.created_at FROM ai_activity a "
      "JOIN ai_connections x ON x.id = a.connection_id "
      "JOIN oauth_clients k ON k.id = x.client_id "
      "WHERE a.organization_id = ? ORDER BY a.id DESC LIMIT ?",
      {organization_id, limit});
}

Stored<bool> revoke_connection(Connection& c, const std::string& organization_id,
                               const std::string& id, const std::string& now) {
  // end_grant goes by connection id alone, so this check is what keeps one store from revoking
  // another's connection. One already revoked is still found and gives true, with its first
  // revocation time kept.
  auto found = c.query("SELECT 1 AS found FROM ai_connections WHERE id = ? AND organization_id = ?",
                       {id, organization_id});
  if (!found) return std::unexpected(found.error());
  if (found->empty()) return false;
  auto ended = end_grant(c, id, now);
  if (!ended) return std::unexpected(ended.error());
  return true;
}

Stored<void> end_grants_of_user(Connection& c, const std::string& user_id, const std::string& now) {
  // Connections already revoked are included, which changes nothing in their revocation time. The
  // loop stops at the first failure, and those ended before it stay ended unless the caller rolls
  // back.
  auto rows = c.query("SELECT id FROM ai_connections WHERE user_id = ?", {user_id});
  if (!rows) return std::unexpected(rows.error());
  for (const auto& row : *rows) {
    auto ended = end_grant(c, row.text("id"), now);
    if (!ended) return std::unexpected(ended.error());
  }
  return {};
}

// Membership in any role other than admin leaves the store out, and the id orders stores that
// share a name.
Stored<Rows> administered_stores(Connection& c, const std::string& user_id) {
  return c.query(
      "SELECT o.id, o.name FROM organizations o JOIN members m ON m.organization_id = o.id "
      "WHERE m.user_id = ? AND m.role = 'admin' ORDER BY o.name, o.id",
      {user_id});
}

}  // namespace tavelo::db
