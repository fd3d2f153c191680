/*
 * Serves one user's saved chats in one store: a list, a single conversation, a save and a delete.
 * Requests are checked before the transaction opens: the conversation id where the path has one,
 * then the store access and the owner header. The resulting owner goes into each store call, so
 * handlers never take it from the body. Saves carry the version the client last saw, and the
 * store's answer decides between success, a skipped import and a conflict.
 */
#include "http/ai_history_routes.hpp"

#include <chrono>
#include <cmath>
#include <regex>

#include "ai/history_messages.hpp"
#include "db/ai_history_store.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"

namespace tavelo::http {
namespace {

constexpr const char* kOwnerHeader = "X-Tavelo-History-Owner";
constexpr const char* kStale =
    "Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum "
    "melanjutkan.";

bool is_uuid(const std::string& text) {
  // Compiled once and reused. regex_match must cover the whole text, so a UUID with anything
  // before or after it fails.
  static const std::regex shape(
      "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
  return std::regex_match(text, shape);
}

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Json summary_json(const db::Conversation& c) {
  return {{"id", c.id}, {"title", c.title}, {"updatedAt", c.updated_at}, {"version", c.version}};
}

Json conversation_json(const db::Conversation& c) {
  auto json = summary_json(c);
  // Messages are stored as JSON text, so they are parsed here to go out as JSON and not as one
  // quoted string.
  json["messages"] = Json::parse(c.messages);
  return json;
}

// The caller as owner of the history of the store in the query; access before anything else.
std::expected<db::HistoryOwner, HttpError> history_owner(const Request& req, Services& services) {
  auto organization_id = req.query("organization_id").value_or("");
  if (!is_uuid(organization_id)) {
    return std::unexpected(HttpError::bad_request("Toko riwayat tidak valid."));
  }
  auto access = require_store(req, services, organization_id, Need::admin);
  if (!access) return std::unexpected(access.error());
  // A page still showing an account that was switched away must not write into the new one.
  if (req.header(kOwnerHeader).value_or("") != access->caller.user.id) {
    return std::unexpected(HttpError{403, "Riwayat ini milik akun lain.", {}});
  }
  return db::HistoryOwner{organization_id, access->caller.user.id};
}

std::expected<std::string, HttpError> conversation_id(const Request& req) {
  // Group 1 of the route pattern, which lets through up to 64 characters other than a slash; the
  // UUID check narrows that before the id reaches the store.
  auto id = req.path_param(1);
  if (!is_uuid(id)) return std::unexpected(HttpError::bad_request("Percakapan tidak valid."));
  return id;
}

template <class Work>
Result owner_work(const Request& req, Services& services, db::Access access, Work work) {
  // Resolved before the transaction opens, so a refused caller never holds one.
  auto owner = history_owner(req, services);
  if (!owner) return std::unexpected(owner.error());
  return db::transact(services.db, access,
                      [&](db::Connection& c) -> Result { return work(c, *owner); });
}

Result list(const Request& req, Services& services) {
  return owner_work(req, services, db::Access::read,
                    [](db::Connection& c, const db::HistoryOwner& owner) -> Result {
                      auto listed = db::list_conversations(c, owner);
                      if (!listed) return std::unexpected(HttpError::internal(listed.error()));
                      // Starts as an array so that an empty history answers [] and not null.
                      auto body = Json::array();
                      for (const auto& conversation : *listed) {
                        body.push_back(summary_json(conversation));
                      }
                      return Reply::json(std::move(body));
                    });
}

Result read(const Request& req, Services& services) {
  auto id = conversation_id(req);
  if (!id) return std::unexpected(id.error());
  return owner_work(req, services, db::Access::read,
                    [&](db::Connection& c, const db::HistoryOwner& owner) -> Result {
                      auto found = db::find_conversation(c, owner, *id);
                      // Two layers: the outer one fails on a database error (500), the inner one
                      // is empty when no such conversation is found for this owner (404).
                      if (!found) return std::unexpected(HttpError::internal(found.error()));
                      if (!*found) {
                        return std::unexpected(HttpError::not_found("Percakapan tidak ditemukan."));
                      }
                      return Reply::json(conversation_json(**found));
                    });
}

struct SaveRequest {
  db::Conversation conversation;
  // The version the client based its edit on, passed to the store beside the conversation, whose
  // own version field is only filled with 0.
  std::int64_t version = 0;
  bool import_only = false;
};

std::expected<SaveRequest, HttpError> read_save(const Request& req, const std::string& id) {
  auto parsed = json_object_body(req, kMaxHistoryBody);
  if (!parsed) return std::unexpected(parsed.error());
  auto& body = *parsed;
  SaveRequest save;
  // Indexing a missing key in a mutable Json object adds it as null, so an absent version gets the
  // same 400 as a wrong type. An integer above the int64 range turns negative on conversion and is
  // refused too.
  const auto& version = body["version"];
  if (!version.is_number_integer() || version.get<std::int64_t>() < 0) {
    return std::unexpected(HttpError::bad_request("Versi riwayat tidak valid."));
  }
  save.version = version.get<std::int64_t>();
  const auto& messages = body["messages"];
  if (auto checked = ai::check_stored_messages(messages); !checked) {
    return std::unexpected(HttpError::bad_request(checked.error()));
  }
  auto title = optional_text(body, "title", "Judul percakapan", ai::kMaxTitle);
  if (!title) return std::unexpected(title.error());
  // Absent and blank titles both end up empty here, and the title is then derived from the
  // messages.
  auto shown_title = trimmed(title->value_or(""));
  save.import_only = body.value("importOnly", false) == true;
  save.conversation = {id, shown_title.empty() ? ai::title_from_messages(messages) : shown_title,
                       now_ms(), 0, messages.dump()};
  // An import has to name version 0, and it keeps the time of the old conversation instead of now.
  // The type test comes first because reading a non-number as a double would throw.
  if (save.import_only) {
    const auto& updated_at = body["updatedAt"];
    if (save.version != 0 || !updated_at.is_number() || !std::isfinite(updated_at.get<double>())) {
      return std::unexpected(HttpError::bad_request("Riwayat lama tidak valid."));
    }
    save.conversation.updated_at = static_cast<std::int64_t>(updated_at.get<double>());
  }
  return save;
}

Result save(const Request& req, Services& services) {
  auto id = conversation_id(req);
  if (!id) return std::unexpected(id.error());
  // Spelled out instead of using owner_work so that the body is read after the access check yet
  // before the write transaction, which then covers only the store call.
  auto owner = history_owner(req, services);
  if (!owner) return std::unexpected(owner.error());
  auto request = read_save(req, *id);
  if (!request) return std::unexpected(request.error());
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    auto saved = db::save_conversation(c, *owner, request->conversation, request->version);
    if (!saved) return std::unexpected(HttpError::internal(saved.error()));
    if (*saved) return Reply::json(conversation_json(**saved));
    // An import of a conversation the history already has (or too old to be kept) changes
    // nothing; a save against a version that is no longer stored is a conflict.
    if (request->import_only) return Reply::json({{"imported", false}});
    return std::unexpected(HttpError{409, kStale, {}});
  });
}

Result remove(const Request& req, Services& services) {
  auto id = conversation_id(req);
  if (!id) return std::unexpected(id.error());
  return owner_work(req, services, db::Access::write,
                    [&](db::Connection& c, const db::HistoryOwner& owner) -> Result {
                      auto deleted = db::delete_conversation(c, owner, *id);
                      // Only a database error is told apart; any other outcome answers success.
                      if (!deleted) return std::unexpected(HttpError::internal(deleted.error()));
                      return Reply::json({{"success", true}});
                    });
}

}  // namespace

void register_ai_history_routes(Router& router, Services& services) {
  // The parenthesised group is what conversation_id reads as path parameter 1. The handlers hold
  // services by reference, so it has to outlive the router.
  const std::string one = "/ai-chat/history/([^/]{1,64})";
  router.rest(Method::get, "/ai-chat/history",
              [&services](const Request& req) { return list(req, services); });
  router.rest(Method::get, one, [&services](const Request& req) { return read(req, services); });
  router.rest(Method::put, one, [&services](const Request& req) { return save(req, services); });
  router.rest(Method::del, one, [&services](const Request& req) { return remove(req, services); });
}

}  // namespace tavelo::http
