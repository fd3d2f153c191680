/*
 * Creates, looks up and ends sign-in sessions kept as rows of the sessions table. A new session's
 * plain token goes back to the caller while the row gets only its digest, so both lookups digest
 * the token they are given before matching it. They share one column list and one WHERE clause,
 * which makes unknown and expired tokens look alike: an empty optional, apart from a database
 * error. Times are UTC texts compared as text.
 */
#include "db/sessions_store.hpp"

#include "clock.hpp"
#include "tokens.hpp"

namespace tavelo::db {

Stored<NewSession> create_session(Connection& c, const std::string& user_id,
                                  const std::optional<std::string>& ip_address,
                                  const std::optional<std::string>& user_agent,
                                  const std::optional<std::string>& transfer_state) {
  // One clock reading feeds both times, so the session ends exactly kSessionLifetime (24 * 30 =
  // 720 hours) after its created_at, which also serves as "now" for the sweep.
  auto now = std::chrono::system_clock::now();
  NewSession made;
  made.token = random_token();
  made.session = Session{new_uuid(), user_id,    iso_utc(now),  iso_utc(now + kSessionLifetime),
                         ip_address, user_agent, transfer_state};
  // Expired sessions of this user are swept whenever the user signs in again.
  auto swept = c.execute("DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?",
                         {user_id, made.session.created_at});
  if (!swept) return std::unexpected(swept.error());
  auto inserted = c.execute(
      "INSERT INTO sessions (id, token_hash, user_id, created_at, expires_at, ip_address, "
      "user_agent, transfer_state) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {made.session.id, token_digest(made.token), user_id, made.session.created_at,
       made.session.expires_at, nullable(ip_address), nullable(user_agent),
       nullable(transfer_state)});
  if (!inserted) return std::unexpected(inserted.error());
  return made;
}

namespace {

// Named apart from a user's columns, so that both can come in one row.
constexpr const char* kSessionColumns =
    "s.id AS session_id, s.user_id, s.created_at AS session_created_at, s.expires_at, "
    "s.ip_address, s.user_agent, s.transfer_state";
// The session a token carries, while it lasts; its parameters are the token's digest and now.
// Written once, so that no way of finding a session forgets its end.
constexpr const char* kLiveSession = " WHERE s.token_hash = ? AND s.expires_at > ?";

// Reads by the aliases in kSessionColumns, so a query whose rows come here must select that list.
Session session_from(const Row& r) {
  return Session{r.text("session_id"),
                 r.text("user_id"),
                 r.text("session_created_at"),
                 r.text("expires_at"),
                 r.optional_text("ip_address"),
                 r.optional_text("user_agent"),
                 r.optional_text("transfer_state")};
}

}  // namespace

Stored<std::optional<Session>> find_session(Connection& c, const std::string& token) {
  auto rows = c.query(std::string("SELECT ") + kSessionColumns + " FROM sessions s" + kLiveSession,
                      {token_digest(token), now_iso_utc()});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Session>{};
  return std::optional<Session>{session_from(rows->front())};
}

Stored<std::optional<SignedIn>> find_signed_in(Connection& c, const std::string& token,
                                               const std::optional<std::string>& organization_id) {
  // Placeholders bind by position, and the join's one stands before those of kLiveSession. With a
  // store the order is organization id, digest, now; without one it is digest, now.
  Params params;
  std::string role = "NULL AS role";
  std::string members;
  if (organization_id) {
    role = "m.role";
    // A LEFT JOIN keeps the row of a user who is not a member, with a NULL role; an inner join
    // would make that user look signed out.
    members = " LEFT JOIN members m ON m.organization_id = ? AND m.user_id = s.user_id";
    params.emplace_back(*organization_id);
  }
  params.emplace_back(token_digest(token));
  params.emplace_back(now_iso_utc());
  auto rows =
      c.query(std::string("SELECT ") + kSessionColumns + ", " + user_columns("u") + ", " + role +
                  " FROM sessions s JOIN users u ON u.id = s.user_id" + members + kLiveSession,
              params);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<SignedIn>{};
  const auto& r = rows->front();
  return std::optional<SignedIn>{SignedIn{session_from(r), user_from(r), r.optional_text("role")}};
}

// Removes live and expired sessions alike; a user with none is still a success.
Stored<void> delete_sessions_of(Connection& c, const std::string& user_id) {
  auto done = c.execute("DELETE FROM sessions WHERE user_id = ?", {user_id});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<void> delete_session(Connection& c, const std::string& session_id) {
  auto done = c.execute("DELETE FROM sessions WHERE id = ?", {session_id});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<bool> take_transfer_state(Connection& c, const std::string& session_id,
                                 const std::string& state) {
  auto done =
      c.execute("UPDATE sessions SET transfer_state = NULL WHERE id = ? AND transfer_state = ?",
                {session_id, state});
  if (!done) return std::unexpected(done.error());
  // The first matching call changes 1 row and sets the state to NULL, which equals nothing in SQL,
  // so a repeat changes 0 and gives false. An unknown session or a different state gives false
  // too.
  return *done == 1;
}

}  // namespace tavelo::db
