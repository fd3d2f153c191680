#pragma once

// One chat question: reads the store, asks the provider with streaming and reports every
// step as an event for the client's answer stream.

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "ai/base_url.hpp"
#include "ai/provider_client.hpp"
#include "ai/provider_format.hpp"
#include "ai/store_digest.hpp"

namespace tavelo::ai {

struct ChatQuestion {
  ApiFormat format = ApiFormat::openai;
  BaseUrl base_url;
  std::string model;
  std::string api_key;  // used for this one call, never kept
  std::vector<ChatTurn> turns;
  std::vector<Attachment> attachments;
};

// Sends one event object; false when the client is gone.
using EmitEvent = std::function<bool(const nlohmann::json&)>;
using ReadDigest = std::function<db::Stored<StoreDigest>()>;

// Emits "status" phases, "delta" and "reset" pieces and ends with exactly one "error" (with
// `status` and maybe `code`) or "done" (with `result`), unless the client left first.
void run_chat(const OutboundSettings& settings, const ChatQuestion& question,
              const ReadDigest& read_digest, const EmitEvent& emit);

}  // namespace tavelo::ai
