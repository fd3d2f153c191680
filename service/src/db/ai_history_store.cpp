/*
 * Keeps a user's chat conversations within one organization, at most kKeptConversations of them. A
 * save carries the version the caller last saw and goes through when the stored one still matches;
 * it then trims the owner's oldest rows and reads the conversation back. Those steps share the
 * caller's Connection, so they commit or roll back together.
 */
#include "db/ai_history_store.hpp"

namespace tavelo::db {
namespace {

// Pass true for `with_messages` when the query selected the messages column; the list query leaves
// it out, so its conversations get an empty string.
Conversation read_conversation(const Row& row, bool with_messages) {
  return {row.text("id"), row.text("title"), row.integer("updated_at"), row.integer("version"),
          with_messages ? row.text("messages") : std::string()};
}

Stored<void> insert(Connection& c, const HistoryOwner& owner, const Conversation& conversation) {
  auto inserted = c.execute(
      "INSERT INTO ai_chat_conversations"
      " (organization_id, user_id, id, title, messages, version, updated_at)"
      " VALUES (?, ?, ?, ?, ?, 1, ?)",
      {owner.organization_id, owner.user_id, conversation.id, conversation.title,
       conversation.messages, conversation.updated_at});
  if (!inserted) return std::unexpected(inserted.error());
  return {};
}

// Keeps the newest conversations; of equal times the later saved one counts as newer.
Stored<void> drop_oldest(Connection& c, const HistoryOwner& owner) {
  // The inner SELECT picks the rows to keep and the rest of the owner's rows go, which is why the
  // owner is bound twice. With 31 rows and a limit of 30 one is deleted; with 30 or fewer, none.
  auto dropped = c.execute(
      "DELETE FROM ai_chat_conversations WHERE organization_id = ? AND user_id = ? AND rowid NOT IN"
      " (SELECT rowid FROM ai_chat_conversations WHERE organization_id = ? AND user_id = ?"
      "  ORDER BY updated_at DESC, rowid DESC LIMIT ?)",
      {owner.organization_id, owner.user_id, owner.organization_id, owner.user_id,
       kKeptConversations});
  if (!dropped) return std::unexpected(dropped.error());
  return {};
}

}  // namespace

Stored<std::vector<Conversation>> list_conversations(Connection& c, const HistoryOwner& owner) {
  auto rows = c.query(
      "SELECT id, title, updated_at, version FROM ai_chat_conversations"
      " WHERE organization_id = ? AND user_id = ? ORDER BY updated_at DESC, rowid DESC LIMIT ?",
      {owner.organization_id, owner.user_id, kKeptConversations});
  if (!rows) return std::unexpected(rows.error());
  std::vector<Conversation> list;
  for (const auto& row : *rows) list.push_back(read_conversation(row, false));
  return list;
}

Stored<std::optional<Conversation>> find_conversation(Connection& c, const HistoryOwner& owner,
                                                      const std::string& id) {
  auto rows = c.query(
      "SELECT id, title, updated_at, version, messages FROM ai_chat_conversations"
      " WHERE organization_id = ? AND user_id = ? AND id = ?",
      {owner.organization_id, owner.user_id, id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Conversation>{};
  return std::optional<Conversation>{read_conversation(rows->front(), true)};
}

Stored<std::optional<Conversation>> save_conversation(Connection& c, const HistoryOwner& owner,
                                                      const Conversation& conversation,
                                                      std::int64_t expected_version) {
  // Stored versions start at 1, so 0 means the caller takes the conversation for new. One already
  // there is a conflict, answered with nullopt rather than an error.
  if (expected_version == 0) {
    auto existing = find_conversation(c, owner, conversation.id);
    if (!existing) return std::unexpected(existing.error());
    if (*existing) return std::optional<Conversation>{};
    if (auto inserted = insert(c, owner, conversation); !inserted) {
      return std::unexpected(inserted.error());
    }
  } else {
    // The version test is in the WHERE clause, so check and write are one statement. If 3 is
    // stored and expected, the row becomes 4; a second save still expecting 3 changes 0 rows and
    // gets nullopt.
    auto updated = c.execute(
        "UPDATE ai_chat_conversations SET title = ?, messages = ?, updated_at = ?,"
        " version = version + 1"
        " WHERE organization_id = ? AND user_id = ? AND id = ? AND version = ?",
        {conversation.title, conversation.messages, conversation.updated_at, owner.organization_id,
         owner.user_id, conversation.id, expected_version});
    if (!updated) return std::unexpected(updated.error());
    if (*updated == 0) return std::optional<Conversation>{};
  }
  // Trimming follows the write so that a newly inserted row counts towards the limit.
  if (auto dropped = drop_oldest(c, owner); !dropped) return std::unexpected(dropped.error());
  return find_conversation(c, owner, conversation.id);
}

Stored<void> delete_conversation(Connection& c, const HistoryOwner& owner, const std::string& id) {
  // The number of deleted rows is not looked at, so an unknown id counts as success.
  auto deleted = c.execute(
      "DELETE FROM ai_chat_conversations WHERE organization_id = ? AND user_id = ? AND id = ?",
      {owner.organization_id, owner.user_id, id});
  if (!deleted) return std::unexpected(deleted.error());
  return {};
}

}  // namespace tavelo::db
