#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

// Whose history: one user in one store.
struct HistoryOwner {
  std::string organization_id;
  std::string user_id;
};

struct Conversation {
  std::string id;
  std::string title;
  std::int64_t updated_at = 0;  // milliseconds since the epoch
  std::int64_t version = 0;
  std::string messages;  // JSON text; empty in lists
};

// Conversations kept per owner; saving one more drops the oldest.
constexpr std::int64_t kKeptConversations = 30;

// Newest first, without messages.
Stored<std::vector<Conversation>> list_conversations(Connection& c, const HistoryOwner& owner);

Stored<std::optional<Conversation>> find_conversation(Connection& c, const HistoryOwner& owner,
                                                      const std::string& id);

// Inserts (version 1) or replaces the conversation with `version` + 1 when the stored one has
// `expected_version`; nullopt when it does not (or is missing while a version was expected), so
// a save never overwrites a change it has not seen. Drops the owner's oldest beyond the limit.
Stored<std::optional<Conversation>> save_conversation(Connection& c, const HistoryOwner& owner,
                                                      const Conversation& conversation,
                                                      std::int64_t expected_version);

Stored<void> delete_conversation(Connection& c, const HistoryOwner& owner, const std::string& id);

}  // namespace tavelo::db
