#pragma once

#include <cstddef>

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// Largest AI chat body: 5 MiB of attachments as Base64 plus the conversation.
constexpr std::size_t kMaxAiChatBody = 8 * 1024 * 1024;

// POST "/ai-chat" (store admins): answers as a server-sent event stream of "status", "delta",
// "reset" and a final "error" or "done" event.
void register_ai_chat_routes(Router& router, Services& services);

}  // namespace tavelo::http
