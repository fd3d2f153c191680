/*
 * Translates between one neutral chat and three provider formats. On the way out, a
 * format-specific builder makes the JSON body, and the request adds the path and the key header
 * that belong to it. On the way back, each event's data is parsed, searched for an error and only
 * then read by its format's own reader. Failures inside the stream and failures by HTTP status are
 * mapped separately, but both end as a status and code for the client. Nothing is kept between
 * calls, so the caller joins the text pieces itself.
 */
#include "ai/provider_format.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "json_parse.hpp"
#include "text.hpp"

namespace tavelo::ai {
namespace {

using nlohmann::json;

// Sent only in the Anthropic body, where the API requires a limit; the other two bodies name none.
constexpr int kAnswerTokens = 2048;

bool is_text(const Attachment& a) { return a.mime_type == "text/plain"; }

std::string attachment_heading(const Attachment& a) { return "Lampiran \"" + a.name + "\":\n"; }

// Invalid UTF-8 in a message or file name becomes a replacement character; the default handler
// would throw instead.
std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json openai_body(const ChatAsk& ask) {
  json messages = json::array({{{"role", "system"}, {"content", ask.instructions}}});
  for (std::size_t i = 0; i < ask.turns.size(); ++i) {
    const auto& turn = ask.turns[i];
    // Only the last turn can carry attachments. Earlier turns, and a question without any, keep
    // their content as a plain string; otherwise it becomes a list of parts with the question's
    // text first.
    bool question = i + 1 == ask.turns.size();
    if (!question || ask.attachments.empty()) {
      messages.push_back({{"role", turn.role}, {"content", turn.content}});
      continue;
    }
    json parts = json::array({{{"type", "text"}, {"text", turn.content}}});
    for (const auto& a : ask.attachments) {
      if (is_text(a)) {
        parts.push_back({{"type", "text"}, {"text", attachment_heading(a) + a.data}});
      } else if (a.mime_type == "application/pdf") {
        // Files travel inside the JSON as data URLs, so the Base64 text needs its MIME type in
        // front.
        parts.push_back(
            {{"type", "file"},
             {"file",
              {{"filename", a.name}, {"file_data", "data:application/pdf;base64," + a.data}}}});
      } else {
        parts.push_back({{"type", "image_url"},
                         {"image_url", {{"url", "data:" + a.mime_type + ";base64," + a.data}}}});
      }
    }
    messages.push_back({{"role", turn.role}, {"content", std::move(parts)}});
  }
  return {{"model", ask.model}, {"messages", std::move(messages)}, {"stream", true}};
}

json anthropic_body(const ChatAsk& ask) {
  json messages = json::array();
  for (std::size_t i = 0; i < ask.turns.size(); ++i) {
    const auto& turn = ask.turns[i];
    json parts = json::array();
    // The attachments go in before the question's text, the reverse of the other two formats.
    // Every turn uses a list of parts here, even when it holds a single text.
    if (i + 1 == ask.turns.size()) {
      for (const auto& a : ask.attachments) {
        if (is_text(a)) {
          parts.push_back({{"type", "text"}, {"text", attachment_heading(a) + a.data}});
        } else {
          parts.push_back(
              {{"type", a.mime_type == "application/pdf" ? "document" : "image"},
               {"source", {{"type", "base64"}, {"media_type", a.mime_type}, {"data", a.data}}}});
        }
      }
    }
    parts.push_back({{"type", "text"}, {"text", turn.content}});
    messages.push_back({{"role", turn.role}, {"content", std::move(parts)}});
  }
  // The instructions have a field of their own here instead of a first message with the role
  // "system".
  return {{"model", ask.model},
          {"max_tokens", kAnswerTokens},
          {"system", ask.instructions},
          {"messages", std::move(messages)},
          {"stream", true}};
}

json gemini_body(const ChatAsk& ask) {
  json contents = json::array();
  for (std::size_t i = 0; i < ask.turns.size(); ++i) {
    const auto& turn = ask.turns[i];
    json parts = json::array({{{"text", turn.content}}});
    if (i + 1 == ask.turns.size()) {
      for (const auto& a : ask.attachments) {
        if (is_text(a)) {
          parts.push_back({{"text", attachment_heading(a) + a.data}});
        } else {
          parts.push_back({{"inlineData", {{"mimeType", a.mime_type}, {"data", a.data}}}});
        }
      }
    }
    // Gemini calls the assistant's role "model"; any other role is sent as "user".
    contents.push_back(
        {{"role", turn.role == "assistant" ? "model" : "user"}, {"parts", std::move(parts)}});
  }
  // The body has no streaming flag, because Gemini chooses streaming by the method named in the
  // path.
  return {{"systemInstruction", {{"parts", json::array({{{"text", ask.instructions}}})}}},
          {"contents", std::move(contents)}};
}

// Looks for an error reported inside the stream, where the HTTP status has already said success.
// An absent or null "error" means none; one that is not an object still counts as a failure, but
// without a kind it ends as the plain 502.
std::optional<ChatFailure> failure_in(const json& event) {
  auto error = event.find("error");
  if (error == event.end() || error->is_null()) return std::nullopt;
  std::string kind;
  if (error->is_object()) {
    // The providers put the kind under different names, so all string values found are joined in
    // lower case and searched together. A numeric code is passed over: {"code": 429, "status":
    // "RESOURCE_EXHAUSTED"} gives "resource_exhausted ", which maps to 429 through "exhausted".
    for (const char* key : {"type", "code", "status"}) {
      auto it = error->find(key);
      if (it != error->end() && it->is_string()) kind += lower_ascii(it->get<std::string>()) + " ";
    }
  }
  if (kind.find("rate") != std::string::npos || kind.find("exhausted") != std::string::npos) {
    return ChatFailure{429, {}};
  }
  if (kind.find("auth") != std::string::npos || kind.find("api_key") != std::string::npos) {
    return ChatFailure{502, "invalid_api_key"};
  }
  return ChatFailure{502, {}};
}

std::string text_of(const json& value) { return value.is_string() ? value.get<std::string>() : ""; }

// Joins the text of all choices. A chunk without choices or content yields an empty event, not an
// error, and `finished` is never set here, since the "[DONE]" line marks the end.
ProviderEvent openai_event(const json& event) {
  ProviderEvent out;
  auto choices = event.find("choices");
  if (choices == event.end() || !choices->is_array()) return out;
  for (const auto& choice : *choices) {
    if (!choice.is_object()) continue;
    if (auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
      if (auto content = delta->find("content"); content != delta->end()) {
        out.text += text_of(*content);
      }
    }
  }
  return out;
}

ProviderEvent anthropic_event(const json& event) {
  ProviderEvent out;
  // A default of null lets a missing type, or one that is not a string, read as empty text instead
  // of throwing.
  auto type = text_of(event.value("type", json()));
  if (type == "content_block_delta") {
    auto delta = event.value("delta", json::object());
    // Deltas of other types are ignored, so only answer text reaches the user.
    if (delta.is_object() && text_of(delta.value("type", json())) == "text_delta") {
      out.text = text_of(delta.value("text", json()));
    }
  } else if (type == "message_stop") {
    out.finished = true;
  }
  return out;
}

ProviderEvent gemini_event(const json& event) {
  ProviderEvent out;
  auto candidates = event.find("candidates");
  if (candidates == event.end() || !candidates->is_array()) return out;
  for (const auto& candidate : *candidates) {
    if (!candidate.is_object()) continue;
    // The last event can carry both a reason and text, so reading goes on and the text is kept.
    if (candidate.contains("finishReason")) out.finished = true;
    auto content = candidate.value("content", json::object());
    if (!content.is_object()) continue;
    auto parts = content.value("parts", json::array());
    if (!parts.is_array()) continue;
    for (const auto& part : parts) {
      if (part.is_object()) out.text += text_of(part.value("text", json()));
    }
  }
  return out;
}

}  // namespace

// The match is exact and case-sensitive: "OpenAI" gives nullopt.
std::optional<ApiFormat> api_format_named(const std::string& name) {
  if (name == "openai") return ApiFormat::openai;
  if (name == "anthropic") return ApiFormat::anthropic;
  if (name == "gemini") return ApiFormat::gemini;
  return std::nullopt;
}

// The key goes into a header in all three formats, never into the path or body. Content-Type is
// left out because call_provider adds it.
ProviderRequest provider_request(const ChatAsk& ask) {
  ProviderRequest request;
  request.headers.emplace_back("Accept", "text/event-stream");
  switch (ask.format) {
    case ApiFormat::openai:
      request.path = "/chat/completions";
      request.headers.emplace_back("Authorization", "Bearer " + ask.api_key);
      request.body = dump(openai_body(ask));
      break;
    case ApiFormat::anthropic:
      request.path = "/messages";
      request.headers.emplace_back("x-api-key", ask.api_key);
      request.headers.emplace_back("anthropic-version", "2023-06-01");
      request.body = dump(anthropic_body(ask));
      break;
    case ApiFormat::gemini:
      // With alt=sse Gemini streams server-sent events; without it the answer would be one JSON
      // array, which the event reader could not take piece by piece.
      request.path = "/models/" + ask.model + ":streamGenerateContent?alt=sse";
      request.headers.emplace_back("x-goog-api-key", ask.api_key);
      request.body = dump(gemini_body(ask));
      break;
  }
  return request;
}

std::optional<ProviderEvent> read_provider_event(ApiFormat format, const std::string& data) {
  // This end marker is not JSON, so it must be caught before parsing; otherwise it would be
  // skipped and the end of the answer missed.
  if (format == ApiFormat::openai && data == "[DONE]") return ProviderEvent{{}, true, {}};
  auto parsed = parse_json(data);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json& event = *parsed;
  // The error is looked for before the format's reader runs, as that reader would see only an
  // event without text.
  if (auto failure = failure_in(event)) return ProviderEvent{{}, false, failure};
  switch (format) {
    case ApiFormat::openai:
      return openai_event(event);
    case ApiFormat::anthropic:
      return anthropic_event(event);
    case ApiFormat::gemini:
      return gemini_event(event);
  }
  return std::nullopt;
}

// Maps by status first and searches the body only for 400 and 422, which cover several causes. A
// refused key reaches the client as 502 with a code, not as the provider's own 401 or 403.
ChatFailure provider_failure(int status, const std::string& body) {
  auto text = lower_ascii(body);
  bool about_model = text.find("model") != std::string::npos;
  switch (status) {
    case 401:
    case 403:
      return {502, "invalid_api_key"};
    case 404:
      return {502, "model_unavailable"};
    case 413:
      return {413, {}};
    case 429:
      return {429, {}};
    case 400:
    case 422:
      // The key is tested before the model, so "API key not valid for this model" counts as a key
      // problem. Gemini answers a bad key with 400, so the 401 case alone would miss it.
      if (text.find("api key") != std::string::npos || text.find("api_key") != std::string::npos) {
        return {502, "invalid_api_key"};
      }
      if (about_model) return {400, "unsupported_model"};
      return {400, {}};
    case 408:
    case 504:
      return {504, {}};
    default:
      return {502, {}};
  }
}

}  // namespace tavelo::ai
