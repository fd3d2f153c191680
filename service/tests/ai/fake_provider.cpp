/*
 * Runs an HTTPS server on a thread of its own that imitates three streaming AI interfaces. The
 * constructor returns once the server is running; from then on serve records each POST, takes the
 * scenario and the format from its path, and answers with an error or with a list of events sent
 * one by one. The last request is shared between the server's threads and the test, so mutex_
 * guards it.
 */
#include "ai/fake_provider.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

namespace tavelo::testing {
namespace {

using nlohmann::json;

enum class Format { openai, anthropic, gemini };

// Cuts by bytes: 15 of them give pieces of 7, 7 and 1. Both fixed answers are plain ASCII; half of
// a multi-byte character would make dump() throw.
std::vector<std::string> answer_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  // Small pieces, so that a chart marker arrives split across several of them.
  for (std::size_t i = 0; i < text.size(); i += 7) pieces.push_back(text.substr(i, 7));
  return pieces;
}

// Gemini events end in CRLF and the others in LF, so the service's reader meets both kinds of line
// end.
std::string event_for(Format format, const std::string& piece) {
  switch (format) {
    case Format::openai:
      return "data: " +
             json{{"choices", {{{"index", 0}, {"delta", {{"content", piece}}}}}}}.dump() + "\n\n";
    case Format::anthropic:
      return "event: content_block_delta\ndata: " +
             json{{"type", "content_block_delta"},
                  {"index", 0},
                  {"delta", {{"type", "text_delta"}, {"text", piece}}}}
                 .dump() +
             "\n\n";
    case Format::gemini:
      return "data: " +
             json{{"candidates",
                   {{{"content", {{"role", "model"}, {"parts", {{{"text", piece}}}}}}}}}}
                 .dump() +
             "\r\n\r\n";
  }
  return {};
}

std::string start_for(Format format) {
  if (format != Format::anthropic) return {};
  return "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{}}\n\n";
}

// Each format ends differently: a marker that is not JSON, an event of its own, or a last
// candidate with a finishReason.
std::string end_for(Format format) {
  switch (format) {
    case Format::openai:
      return "data: [DONE]\n\n";
    case Format::anthropic:
      return "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
    case Format::gemini:
      return "data: " +
             json{{"candidates",
                   {{{"content", {{"role", "model"}, {"parts", {{{"text", ""}}}}}},
                     {"finishReason", "STOP"}}}}}
                 .dump() +
             "\r\n\r\n";
  }
  return {};
}

// A missing header gives an empty string, which never equals the accepted key.
std::string key_of(Format format, const httplib::Request& req) {
  switch (format) {
    case Format::openai: {
      auto auth = req.get_header_value("Authorization");
      return auth.starts_with("Bearer ") ? auth.substr(7) : std::string{};
    }
    case Format::anthropic:
      return req.get_header_value("x-api-key");
    case Format::gemini:
      return req.get_header_value("x-goog-api-key");
  }
  return {};
}

// A function of its own because ASSERT cannot be used directly in a constructor.
void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

}  // namespace

FakeProvider::FakeProvider(int redirect_port) : redirect_port_(redirect_port) {
  char pattern[] = "/tmp/tavelo-fake-provider-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
  dir_ = mkdtemp(pattern);
  cert_ = dir_ / "cert.pem";
  key_ = dir_ / "key.pem";
  // The address stands in subjectAltName because clients check an IP address against that entry.
  // -nodes leaves the key without a passphrase, so the server can load it unattended.
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
      key_.string() + " -out " + cert_.string() + " 2>/dev/null");
  server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
  server_->Post(".*",
                [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
  // The system picks a free port. Binding comes before the thread starts, so port_ is set by the
  // time anyone can ask for it.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

FakeProvider::~FakeProvider() {
  // Must come before the join, which would otherwise wait for a server that goes on listening.
  server_->stop();
  if (thread_.joinable()) thread_.join();
  std::filesystem::remove_all(dir_);
}

std::optional<SeenRequest> FakeProvider::last_request() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void FakeProvider::serve(const httplib::Request& req, httplib::Response& res) {
  {
    // Recorded before any check, so a test can also look at a request that was refused. The block
    // frees the lock before the slow scenarios wait.
    std::lock_guard lock(mutex_);
    last_ = SeenRequest{req.path, req.headers, req.body};
  }
  static const std::regex route(
      R"(^/([a-z0-9-]+)/(?:v1/chat/completions|v1/messages|v1beta/models/[^/]+:streamGenerateContent)$)");
  std::smatch match;
  if (!std::regex_match(req.path, match, route)) {
    res.status = 404;
    res.set_content(R"({"error":{"message":"Not found"}})", "application/json");
    return;
  }
  std::string scenario = match[1];
  // The route has already limited the path to three endings, so what is left must be Gemini.
  Format format = req.path.ends_with("/chat/completions") ? Format::openai
                  : req.path.ends_with("/messages")       ? Format::anthropic
                                                          : Format::gemini;
  if (scenario == "silent") std::this_thread::sleep_for(std::chrono::seconds(4));
  // Stands before the key check, so the redirect is answered whatever key was sent.
  if (scenario == "redirect") {
    res.status = 307;
    res.set_header("Location", "https://127.0.0.1:" + std::to_string(redirect_port_) + "/v1");
    return;
  }
  if (key_of(format, req) != kFakeProviderKey) {
    // Gemini reports a bad key as 400, so the status alone does not tell it from other bad
    // requests; the message does.
    res.status = format == Format::gemini ? 400 : 401;
    res.set_content(
        format == Format::gemini
            ? R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})"
            : R"({"error":{"type":"authentication_error","message":"Incorrect API key provided"}})",
        "application/json");
    return;
  }
  if (scenario == "busy") {
    res.status = 429;
    res.set_content(R"({"error":{"type":"rate_limit_error","message":"Too many requests"}})",
                    "application/json");
    return;
  }
  if (scenario == "no-model") {
    res.status = 404;
    res.set_content(R"({"error":{"message":"The model does not exist"}})", "application/json");
    return;
  }
  if (scenario == "down") {
    res.status = 503;
    res.set_content("upstream unavailable", "text/plain");
    return;
  }

  std::vector<std::string> events;
  if (format == Format::anthropic) events.push_back(start_for(format));
  if (scenario == "huge") {
    std::string piece(1000, 'a');
    for (int i = 0; i < 40; ++i) events.push_back(event_for(format, piece));
  } else {
    auto text = scenario == "drafts" ? kFakeDraftsAnswer : kFakeAnswer;
    for (const auto& piece : answer_pieces(text)) events.push_back(event_for(format, piece));
  }
  // The error arrives inside a stream that began with status 200, after the whole text and before
  // the end event.
  if (scenario == "overloaded") {
    events.push_back(
        "event: error\ndata: {\"type\":\"error\",\"error\":{\"type\":\"overloaded_error\"}}\n\n");
  }
  bool cut = scenario == "cut";
  if (!cut) events.push_back(end_for(format));
  // Waited before every event: kFakeAnswer in the openai format makes 11 pieces and an end marker,
  // so "slow" takes about 12 x 400 ms = 4.8 s.
  auto delay = scenario == "slow"     ? std::chrono::milliseconds(400)
               : scenario == "steady" ? std::chrono::milliseconds(60)
                                      : std::chrono::milliseconds(0);
  // The server calls this repeatedly after serve has returned, so the lambda owns copies of the
  // events. `sent` keeps its place between calls, one event each.
  res.set_chunked_content_provider(
      "text/event-stream",
      [events, cut, delay, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
        // With the 11 openai events of kFakeAnswer, 11 / 2 = 5 go out before the connection drops.
        if (cut && sent == events.size() / 2) return false;  // drops the connection mid-answer
        if (sent == events.size()) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(delay);
        const auto& event = events[sent++];
        return sink.write(event.data(), event.size());
      });
}

}  // namespace tavelo::testing
