#pragma once

#include <expected>
#include <string>

#include "ai/chat_session.hpp"
#include "http/router.hpp"

namespace tavelo::http {

// An AI chat question as the client sends it: the store, the provider's format, base URL,
// key and model, the conversation window and the attachments.
struct AiChatRequest {
  std::string organization_id;
  ai::ChatQuestion question;
};

// Checks every member; failures carry the status and code the client maps to its message
// ("invalid_base_url", "unsupported_model", "invalid_attachment"; 413 for an over-long
// conversation).
std::expected<AiChatRequest, HttpError> read_ai_chat_request(const std::string& body);

}  // namespace tavelo::http
