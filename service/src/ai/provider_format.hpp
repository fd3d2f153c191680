#pragma once

// The three provider API formats: how a chat is asked for with streaming, how each streamed
// event reads, and what a provider's failure means for the user.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo::ai {

enum class ApiFormat { openai, anthropic, gemini };

std::optional<ApiFormat> api_format_named(const std::string& name);

struct ChatTurn {
  std::string role;  // "user" or "assistant"
  std::string content;
};

struct Attachment {
  std::string name;
  std::string
      mime_type;     // "text/plain", "image/jpeg", "image/png", "image/webp", "application/pdf"
  std::string data;  // the text for "text/plain", else standard Base64
};

struct ChatAsk {
  ApiFormat format = ApiFormat::openai;
  std::string model;
  std::string api_key;
  std::string instructions;
  std::vector<ChatTurn> turns;          // the last one is the question
  std::vector<Attachment> attachments;  // sent with the question
};

// The request to send: path below the base URL's path, headers and JSON body.
struct ProviderRequest {
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

ProviderRequest provider_request(const ChatAsk& ask);

// A failure as the client is told it: the status and, when one fits, the code.
struct ChatFailure {
  int status = 502;
  std::string code;
};

// One streamed event of the provider's answer.
struct ProviderEvent {
  std::string text;  // the next piece of the answer
  bool finished = false;
  std::optional<ChatFailure> failure;
};

// nullopt when the data is not an event of the format (it is skipped).
std::optional<ProviderEvent> read_provider_event(ApiFormat format, const std::string& data);

// The failure for a provider's HTTP status and (start of its) error body.
ChatFailure provider_failure(int status, const std::string& body);

}  // namespace tavelo::ai
