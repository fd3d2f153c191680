#pragma once

#include <cstddef>

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// Largest conversation body: 40 messages at their longest, with charts, in any script.
constexpr std::size_t kMaxHistoryBody = 2 * 1024 * 1024;

// The chat history of the caller in the store named by "?organization_id=" (store admins,
// who alone reach the chat); the header X-Tavelo-History-Owner must name the caller.
//   GET    /ai-chat/history        newest first, at most 30, without messages
//   GET    /ai-chat/history/{id}   one conversation with messages
//   PUT    /ai-chat/history/{id}   body {version, messages, title?} or, for a conversation
//                                  kept by an older client, {version: 0, messages, title?,
//                                  importOnly: true, updatedAt}; 409 on a stale version
//   DELETE /ai-chat/history/{id}
void register_ai_history_routes(Router& router, Services& services);

}  // namespace tavelo::http
