#pragma once

// Queries behind the OAuth server of outside AI applications and their connections. Secrets
// (tickets, codes, tokens) arrive here as digests only.

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/users_store.hpp"

namespace tavelo::db {

struct OAuthClient {
  std::string id;
  std::string name;
  std::vector<std::string> redirect_uris;
  std::string created_at;
};

// An authorization request waiting for the administrator's decision.
struct PendingApproval {
  std::string ticket_digest;
  std::string client_id;
  std::string payload;  // the ticket's readable part, as it was issued
  std::string redirect_uri;
  std::optional<std::string> state;
  std::string code_challenge;
  std::string scope;
  std::string expires_at;
};

struct AiConnection {
  std::string id;
  std::string organization_id;
  std::string user_id;
  std::string client_id;
  std::string scope;
  std::string created_at;
};

// What a code or a token grants, with the connection it belongs to.
struct Grant {
  std::string connection_id;
  std::string organization_id;
  std::string user_id;
  std::string client_id;
  std::string scope;
  std::string redirect_uri;    // codes only
  std::string code_challenge;  // codes only
};

// Stores a client; of the clients no administrator has approved yet, only the newest `keep`
// stay, so that registrations nobody asked for cannot fill the database.
Stored<void> insert_oauth_client(Connection& c, const OAuthClient& client, std::int64_t keep);
Stored<std::optional<OAuthClient>> find_oauth_client(Connection& c, const std::string& id);
// Whether an administrator has ever approved a connection of the client, so that its redirect
// addresses have been shown to someone.
Stored<bool> oauth_client_approved(Connection& c, const std::string& client_id);

// Stores a request for the administrator's decision and sweeps the expired ones; of the
// undecided ones only the newest `keep` stay.
Stored<void> insert_pending_approval(Connection& c, const PendingApproval& approval,
                                     std::int64_t keep);
// Marks the request decided and returns it, once, while it has not expired at `now`.
Stored<std::optional<PendingApproval>> take_pending_approval(Connection& c,
                                                             const std::string& ticket_digest,
                                                             const std::string& now);

Stored<void> insert_connection(Connection& c, const AiConnection& connection);

Stored<void> insert_code(Connection& c, const std::string& digest, const std::string& connection_id,
                         const std::string& redirect_uri, const std::string& code_challenge,
                         const std::string& expires_at);
// What presenting a one-time code or refresh token found. One presented a second time is
// taken as stolen: its whole grant (the connection with all its tokens and codes) ends then.
struct Presented {
  std::optional<Grant> grant;  // it was live and is now marked used
  bool reused = false;         // it had been used before and its grant has now ended
};
// Marks the code used and returns its grant, once, while neither it nor its connection has
// expired or been revoked.
Stored<Presented> take_code(Connection& c, const std::string& digest, const std::string& now);

enum class TokenKind { access, refresh };
Stored<void> insert_token(Connection& c, const std::string& digest,
                          const std::string& connection_id, TokenKind kind,
                          const std::string& expires_at);
// The grant of a live token of `kind` on a connection that is not revoked.
Stored<std::optional<Grant>> find_token(Connection& c, const std::string& digest, TokenKind kind,
                                        const std::string& now);
// Marks a refresh token used and returns its grant, once; the used token is kept until it
// expires so that a later reuse is recognised.
Stored<Presented> use_refresh_token(Connection& c, const std::string& digest,
                                    const std::string& now);

// A call of the connection: its time of last use, and the tool when one was called.
Stored<void> record_use(Connection& c, const Grant& grant, const std::optional<std::string>& tool,
                        const std::string& now);

// The store's connections, newest first: id, name, organization_name, created_at,
// last_used_at, revoked_at, scope.
Stored<Rows> list_connections(Connection& c, const std::string& organization_id);
// The store's latest calls, newest first: id, client_name, tool, created_at.
Stored<Rows> list_activity(Connection& c, const std::string& organization_id, std::int64_t limit);
// Revokes a connection of the store and drops its tokens and codes; false when the store has
// no such connection.
Stored<bool> revoke_connection(Connection& c, const std::string& organization_id,
                               const std::string& id, const std::string& now);

// Ends every connection the user approved, with its tokens and codes.
Stored<void> end_grants_of_user(Connection& c, const std::string& user_id, const std::string& now);

// Stores the user administers, by name: id, name.
Stored<Rows> administered_stores(Connection& c, const std::string& user_id);

}  // namespace tavelo::db
