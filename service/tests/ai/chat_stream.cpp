/*
 * Posts a chat question to the service and splits the answer into events for the tests. post_chat
 * leaves the ChatReply at its defaults when no answer came, fills the body when the answer is not
 * a stream, and otherwise fills the events that phases and streamed_text read.
 */
#include "ai/chat_stream.hpp"

namespace tavelo::testing {

std::vector<std::string> ChatReply::phases() const {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.value("type", "") == "status") out.push_back(e.value("phase", ""));
  }
  return out;
}

// A reset drops the text before it: "ab", reset, "c" gives "c".
std::string ChatReply::streamed_text() const {
  std::string text;
  for (const auto& e : events) {
    if (e.value("type", "") == "delta") text += e.value("text", "");
    if (e.value("type", "") == "reset") text.clear();
  }
  return text;
}

Json chat_question(const StoreClient& store, const std::string& provider,
                   const std::string& base_url, const std::string& key, const std::string& model) {
  return {{"organization_id", store.organization_id()},
          {"provider", provider},
          {"base_url", base_url},
          {"api_key", key},
          {"model", model},
          {"messages", {{{"role", "user"}, {"content", "Bagaimana penjualan minggu ini?"}}}}};
}

ChatReply post_chat(const ServiceProcess& service, const StoreClient& store, const Json& body) {
  auto client = service.api();
  client.set_read_timeout(30);
  auto headers = bearer(store.token(), store.organization_id());
  headers.emplace("Accept", "text/event-stream");
  auto res = client.Post("/ai-chat", headers, body.dump(), "application/json");
  ChatReply reply;
  if (!res) return reply;
  reply.status = res->status;
  reply.content_type = res->get_header_value("Content-Type");
  if (reply.content_type.find("text/event-stream") == std::string::npos) {
    // With exceptions turned off, a body that is not JSON becomes a discarded value and the status
    // can still be checked.
    reply.body = Json::parse(res->body, nullptr, false);
    return reply;
  }
  // The service ends every event with an empty line and uses LF line ends.
  std::size_t pos = 0;
  const auto& text = res->body;
  while (pos < text.size()) {
    auto end = text.find("\n\n", pos);
    // A last block without its empty line was cut off, so it is left out.
    if (end == std::string::npos) break;
    auto block = text.substr(pos, end - pos);
    if (block.starts_with("data: ")) reply.events.push_back(Json::parse(block.substr(6)));
    pos = end + 2;
  }
  return reply;
}

}  // namespace tavelo::testing
