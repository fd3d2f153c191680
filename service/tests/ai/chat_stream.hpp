#pragma once

// Posts an AI chat question to the real service and reads its event stream.

#include <string>
#include <vector>

#include "store_data_client.hpp"

namespace tavelo::testing {

struct ChatReply {
  int status = 0;
  std::string content_type;
  Json body;                 // a JSON (non-stream) answer
  std::vector<Json> events;  // the data of every event of a stream, in order

  std::vector<std::string> phases() const;
  std::string streamed_text() const;  // deltas with resets applied
  const Json* last() const { return events.empty() ? nullptr : &events.back(); }
};

Json chat_question(const StoreClient& store, const std::string& provider,
                   const std::string& base_url, const std::string& key,
                   const std::string& model = "model-uji");

ChatReply post_chat(const ServiceProcess& service, const StoreClient& store, const Json& body);

}  // namespace tavelo::testing
