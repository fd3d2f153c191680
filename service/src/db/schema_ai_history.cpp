#include "db/schema_ai_history.hpp"

namespace tavelo::db {

// A conversation belongs to one user in one store: its id is the client's, so the same id of
// another user or store is another row. `messages` is the stored JSON list as sent.
std::vector<Migration> ai_history_migrations() {
  return {
      {600, "ai chat conversations", R"sql(
CREATE TABLE ai_chat_conversations (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  id TEXT NOT NULL,
  title TEXT NOT NULL,
  messages TEXT NOT NULL,
  version INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (organization_id, user_id, id)
);
CREATE INDEX ai_chat_conversations_recent
  ON ai_chat_conversations(organization_id, user_id, updated_at);
)sql",
       R"sql(
-- Of equal times the conversation added later counts as newer, as SQLite's rowid orders them.
CREATE TABLE ai_chat_conversations (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  id TEXT NOT NULL,
  rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE,
  title TEXT NOT NULL,
  messages TEXT NOT NULL,
  version BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (organization_id, user_id, id)
);
CREATE INDEX ai_chat_conversations_recent
  ON ai_chat_conversations(organization_id, user_id, updated_at);
)sql"},
  };
}

}  // namespace tavelo::db
