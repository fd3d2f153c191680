/*
 * Supplies migration 700, which creates the tables for outside applications that connect to a
 * store. A request belongs to a client alone, while codes, tokens and activity hang on a
 * connection, which ties a client to an organization and a user. Deleting any of those three
 * removes the connection and, by cascade, everything that hangs on it.
 */
#include "store/schema_ai_connect.hpp"

namespace tavelo::store {

// A connection is one approval: one application, one store, one scope, acting as the
// administrator who approved it. Codes, tickets and tokens are kept as digests so that a copy
// of the database grants nothing.
std::vector<Migration> ai_connect_migrations() {
  // Tables are created before the ones that reference them, an order PostgreSQL insists on;
  // organizations and users must therefore exist before this runs. Requests, codes and tokens have
  // their digest as primary key, so a lookup by digest uses the key's own index. The activity
  // index serves one store's entries in id order.
  return {
      {700, "outside AI application connections", R"sql(
CREATE TABLE oauth_clients (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  redirect_uris TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE oauth_requests (
  ticket_digest TEXT PRIMARY KEY,
  client_id TEXT NOT NULL REFERENCES oauth_clients(id) ON DELETE CASCADE,
  payload TEXT NOT NULL,
  redirect_uri TEXT NOT NULL,
  state TEXT,
  code_challenge TEXT NOT NULL,
  scope TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE TABLE ai_connections (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL REFERENCES oauth_clients(id) ON DELETE CASCADE,
  scope TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_used_at TEXT,
  revoked_at TEXT
);
CREATE INDEX ai_connections_store ON ai_connections(organization_id, created_at);
CREATE TABLE oauth_codes (
  digest TEXT PRIMARY KEY,
  connection_id TEXT NOT NULL REFERENCES ai_connections(id) ON DELETE CASCADE,
  redirect_uri TEXT NOT NULL,
  code_challenge TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE TABLE oauth_tokens (
  digest TEXT PRIMARY KEY,
  connection_id TEXT NOT NULL REFERENCES ai_connections(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE INDEX oauth_tokens_connection ON oauth_tokens(connection_id);
CREATE TABLE ai_activity (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  connection_id TEXT NOT NULL REFERENCES ai_connections(id) ON DELETE CASCADE,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  tool TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX ai_activity_store ON ai_activity(organization_id, id);
)sql"},
  };
}

}  // namespace tavelo::store
