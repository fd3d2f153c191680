#include "http/ai_chat_routes.hpp"

#include <memory>

#include "ai/chat_session.hpp"
#include "http/access.hpp"
#include "http/ai_chat_request.hpp"

namespace tavelo::http {
namespace {

std::string event_text(const Json& event) {
  return "data: " + event.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n\n";
}

Result ai_chat(const Request& req, Services& services) {
  if (req.raw.body.size() > kMaxAiChatBody) {
    return std::unexpected(HttpError{413, "Data yang dikirim terlalu besar.", {}});
  }
  // The caller is checked before the body is read, so a stranger learns nothing from it.
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto chat = read_ai_chat_request(req.raw.body);
  if (!chat) return std::unexpected(chat.error());
  auto access = require_store(req, services, chat->organization_id, Need::admin);
  if (!access) return std::unexpected(access.error());

  auto question = std::make_shared<ai::ChatQuestion>(std::move(chat->question));
  auto organization_id = chat->organization_id;
  // Exactly "text/event-stream": the HTTP library gzips any other text type for a browser that
  // accepts it, and its compressor holds the events back until the answer ends.
  auto reply = Reply::streamed("text/event-stream", [&services, question, organization_id](
                                                        std::size_t, httplib::DataSink& sink) {
    auto emit = [&sink](const Json& event) {
      auto text = event_text(event);
      return sink.is_writable() && sink.write(text.data(), text.size());
    };
    auto read_digest = [&]() {
      return db::transact(services.db, db::Access::read, [&](db::Connection& c) {
        return ai::read_store_digest(c, organization_id, std::chrono::system_clock::now());
      });
    };
    ai::run_chat(services.ai_outbound, *question, read_digest, emit);
    sink.done();
    return true;
  });
  reply.headers.emplace_back("Cache-Control", "no-store");
  reply.headers.emplace_back("X-Accel-Buffering", "no");
  return reply;
}

}  // namespace

void register_ai_chat_routes(Router& router, Services& services) {
  router.rest(Method::post, "/ai-chat",
              [&services](const Request& req) { return ai_chat(req, services); });
}

}  // namespace tavelo::http
