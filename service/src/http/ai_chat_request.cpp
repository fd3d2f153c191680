/*
 * Turns the raw JSON text of a chat question into a checked AiChatRequest, or into the first
 * failure met. Members are checked in a fixed order, from store and format through URL, key and
 * model to turns and attachments, so a body with several faults reports only the earliest. The
 * format has to be known before the model, because read_model applies different rules to Gemini
 * names. Whether the caller may use the named store is not decided here: the route calls
 * require_store with the id this returns.
 */
#include "http/ai_chat_request.hpp"

#include <algorithm>
#include <cctype>

#include "ai/base_url.hpp"
#include "http/json_input.hpp"

namespace tavelo::http {
namespace {

// Units differ between these limits: keys, model names and the attachment total are measured in
// bytes, while message contents, attachment names and attached text are measured with utf8_length.
constexpr std::size_t kMaxKey = 512;
constexpr std::size_t kMaxModel = 200;
constexpr std::size_t kMaxTurns = 19;
constexpr std::size_t kMaxUserContent = 4000;
constexpr std::size_t kMaxAssistantContent = 12100;
// Tighter than the per-message limits taken together: two assistant turns of 12100 make 24200 and
// are refused, though each passes alone.
constexpr std::size_t kMaxConversation = 24000;
constexpr std::size_t kMaxAttachments = 3;
constexpr std::size_t kMaxAttachmentName = 160;
constexpr std::size_t kMaxAttachmentText = 20000;
constexpr std::size_t kMaxAttachmentBytes = 5 * 1024 * 1024;

HttpError coded(int status, std::string message, std::string code) {
  return {status, std::move(message), std::move(code)};
}

HttpError invalid(std::string message) { return HttpError::bad_request(std::move(message)); }

// A missing member and one of another type both give nullopt. An empty string counts as present,
// so callers test for it themselves.
std::optional<std::string> text_member(const Json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The unsigned parameter matters: where char is signed, the bytes of non-ASCII UTF-8 text are
// negative and would all pass as below 0x20.
bool has_control(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Takes unsigned char because std::isalnum is undefined for negative values other than EOF.
bool model_char(unsigned char c) {
  return std::isalnum(c) != 0 ||
         std::string_view("-._:/@+").find(static_cast<char>(c)) != std::string_view::npos;
}

std::expected<std::string, HttpError> read_model(const Json& body, ai::ApiFormat format) {
  auto model = text_member(body, "model");
  if (!model) return std::unexpected(invalid("Model wajib diisi."));
  auto text = trimmed(*model);
  // Accepts both spellings, so "models/abc" becomes "abc". The prefix goes before the checks, so
  // "models/" alone ends up empty and is refused.
  if (format == ai::ApiFormat::gemini && text.starts_with("models/")) text.erase(0, 7);
  // Other formats may have slashes in the name, so ".." is refused separately; single dots stay
  // allowed.
  bool valid = !text.empty() && text.size() <= kMaxModel &&
               std::all_of(text.begin(), text.end(), model_char) &&
               text.find("..") == std::string::npos;
  // The Gemini model is part of the request path.
  if (format == ai::ApiFormat::gemini && text.find('/') != std::string::npos) valid = false;
  if (!valid) return std::unexpected(coded(400, "Nama model tidak valid.", "unsupported_model"));
  return text;
}

std::expected<std::vector<ai::ChatTurn>, HttpError> read_turns(const Json& body) {
  auto it = body.find("messages");
  if (it == body.end() || !it->is_array() || it->empty()) {
    return std::unexpected(invalid("Pertanyaan wajib diisi."));
  }
  if (it->size() > kMaxTurns) {
    return std::unexpected(HttpError{413, "Percakapan terlalu panjang.", {}});
  }
  std::vector<ai::ChatTurn> turns;
  std::size_t total = 0;
  for (const auto& item : *it) {
    if (!item.is_object()) return std::unexpected(invalid("Pesan tidak valid."));
    auto role = text_member(item, "role");
    auto content = text_member(item, "content");
    if (!role || (*role != "user" && *role != "assistant") || !content) {
      return std::unexpected(invalid("Pesan tidak valid."));
    }
    // Counted on the content as sent, before any trimming, and the turn is stored untrimmed as
    // well.
    auto length = utf8_length(*content);
    if (length > (*role == "user" ? kMaxUserContent : kMaxAssistantContent)) {
      return std::unexpected(HttpError{413, "Percakapan terlalu panjang.", {}});
    }
    total += length;
    turns.push_back({*role, *content});
  }
  // Checking after the loop is enough, since the number of turns and the length of each are
  // already bounded.
  if (total > kMaxConversation) {
    return std::unexpected(HttpError{413, "Percakapan terlalu panjang.", {}});
  }
  // The array was found non-empty above, so back() is defined. Only the last turn must be a
  // non-blank user message; earlier turns may be blank, and roles need not alternate.
  if (turns.back().role != "user" || trimmed(turns.back().content).empty()) {
    return std::unexpected(invalid("Pertanyaan wajib diisi."));
  }
  return turns;
}

// Length of the bytes a standard Base64 text holds, or nullopt when it is not Base64.
std::optional<std::size_t> base64_size(const std::string& text) {
  // Works out the size without decoding: each group of four characters holds three bytes, less one
  // for each "=". "QQ==" gives 4 / 4 * 3 - 2 = 1.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (c == '=') {
      // Padding may stand only in the last two places, and the branch below refuses ordinary
      // characters after it, so "QQ=A" is not accepted.
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
    } else if (padding > 0 || !(std::isalnum(c) != 0 || c == '+' || c == '/')) {
      return std::nullopt;
    }
  }
  return text.size() / 4 * 3 - padding;
}

std::expected<std::vector<ai::Attachment>, HttpError> read_attachments(const Json& body) {
  std::vector<ai::Attachment> attachments;
  auto it = body.find("attachments");
  // Leaving the member out and sending null both mean a question without attachments.
  if (it == body.end() || it->is_null()) return attachments;
  const auto refused = coded(400, "Lampiran tidak valid.", "invalid_attachment");
  if (!it->is_array() || it->size() > kMaxAttachments) return std::unexpected(refused);
  std::size_t total = 0;
  for (const auto& item : *it) {
    if (!item.is_object()) return std::unexpected(refused);
    auto name = text_member(item, "name");
    auto mime = text_member(item, "mime_type");
    auto data = text_member(item, "data");
    if (!name || !mime || !data || name->empty() || utf8_length(*name) > kMaxAttachmentName ||
        has_control(*name)) {
      return std::unexpected(refused);
    }
    if (*mime == "text/plain") {
      // Plain text arrives as it is, not as Base64. Its own limit counts characters, but its share
      // of the common total counts bytes.
      if (trimmed(*data).empty() || utf8_length(*data) > kMaxAttachmentText ||
          data->find('\0') != std::string::npos) {
        return std::unexpected(refused);
      }
      total += data->size();
    } else if (*mime == "image/jpeg" || *mime == "image/png" || *mime == "image/webp" ||
               *mime == "application/pdf") {
      // The decoded size is what counts towards the total. The content is not compared with the
      // declared type.
      auto size = base64_size(*data);
      if (!size) return std::unexpected(refused);
      total += *size;
    } else {
      return std::unexpected(refused);
    }
    // The total covers the attachments together, so three files of 2 MiB are refused at the third.
    if (total > kMaxAttachmentBytes) return std::unexpected(refused);
    attachments.push_back({*name, *mime, *data});
  }
  return attachments;
}

}  // namespace

std::expected<AiChatRequest, HttpError> read_ai_chat_request(const std::string& raw) {
  auto parsed = json_object(raw);
  if (!parsed) return std::unexpected(parsed.error());
  const Json& body = *parsed;
  AiChatRequest out;
  auto organization = text_member(body, "organization_id");
  if (!organization || organization->empty()) {
    return std::unexpected(invalid("Toko wajib dipilih."));
  }
  out.organization_id = *organization;

  auto provider = text_member(body, "provider");
  auto format = provider ? ai::api_format_named(*provider) : std::nullopt;
  if (!format) return std::unexpected(invalid("Format API tidak dikenal."));
  out.question.format = *format;

  auto base_url = text_member(body, "base_url");
  // The text "missing" only fills the error side and is not shown: an absent URL and an unusable
  // one get the same answer.
  auto url = base_url ? ai::parse_base_url(trimmed(*base_url))
                      : std::expected<ai::BaseUrl, std::string>(std::unexpected("missing"));
  if (!url) {
    return std::unexpected(coded(400, "Base URL tidak valid.", "invalid_base_url"));
  }
  out.question.base_url = *url;

  auto key = text_member(body, "api_key");
  // An absent key becomes empty text, so one test covers absent, blank, overlong and
  // control-character keys.
  auto key_text = key ? trimmed(*key) : std::string{};
  if (key_text.empty() || key_text.size() > kMaxKey || has_control(key_text)) {
    return std::unexpected(invalid("API key tidak valid."));
  }
  out.question.api_key = std::move(key_text);

  auto model = read_model(body, *format);
  if (!model) return std::unexpected(model.error());
  out.question.model = *model;

  auto turns = read_turns(body);
  if (!turns) return std::unexpected(turns.error());
  out.question.turns = std::move(*turns);

  auto attachments = read_attachments(body);
  if (!attachments) return std::unexpected(attachments.error());
  out.question.attachments = std::move(*attachments);
  return out;
}

}  // namespace tavelo::http
