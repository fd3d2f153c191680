#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

// A signed-in session. Only a digest of its token is stored.
struct Session {
  std::string id;
  std::string user_id;
  std::string created_at;
  std::string expires_at;
  std::optional<std::string> ip_address;
  std::optional<std::string> user_agent;
  // Set for a browser session made by a desktop sign-in: the state that the desktop window
  // handed to the browser. It allows one hand-off of a fresh token to that window.
  std::optional<std::string> transfer_state;
};

struct NewSession {
  Session session;
  std::string token;  // given to the client once; never stored
};

constexpr std::chrono::hours kSessionLifetime{24 * 30};

Stored<NewSession> create_session(Connection& c, const std::string& user_id,
                                  const std::optional<std::string>& ip_address,
                                  const std::optional<std::string>& user_agent,
                                  const std::optional<std::string>& transfer_state);
// The unexpired session carrying `token`.
Stored<std::optional<Session>> find_session(Connection& c, const std::string& token);
// Who a token signs in: the unexpired session carrying it, its user and, when a store is named,
// their role in it (none for someone who is not a member). One statement: every request pays it.
struct SignedIn {
  Session session;
  User user;
  std::optional<std::string> role;
};
Stored<std::optional<SignedIn>> find_signed_in(Connection& c, const std::string& token,
                                               const std::optional<std::string>& organization_id);
Stored<void> delete_session(Connection& c, const std::string& session_id);
Stored<void> delete_sessions_of(Connection& c, const std::string& user_id);
// Clears the hand-off state; false when it was no longer set (already used).
Stored<bool> take_transfer_state(Connection& c, const std::string& session_id,
                                 const std::string& state);

}  // namespace tavelo::db
