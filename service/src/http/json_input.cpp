#include "http/json_input.hpp"

#include <charconv>

namespace tavelo::http {

std::expected<Json, HttpError> json_object_body(const Request& req, std::size_t max_size) {
  if (req.raw.body.size() > max_size) {
    return std::unexpected(HttpError{413, "Data yang dikirim terlalu besar.", {}});
  }
  auto parsed = Json::parse(req.raw.body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return std::unexpected(HttpError::bad_request("Format data tidak valid."));
  }
  return parsed;
}

std::expected<std::optional<std::string>, HttpError> optional_text(const Json& body,
                                                                   const std::string& field,
                                                                   const std::string& label,
                                                                   std::size_t max_length) {
  auto it = body.find(field);
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) {
    return std::unexpected(HttpError::bad_request(label + " harus berupa teks."));
  }
  auto text = it->get<std::string>();
  if (utf8_length(text) > max_length) {
    return std::unexpected(HttpError::bad_request(label + " terlalu panjang (maksimal " +
                                                  std::to_string(max_length) + " karakter)."));
  }
  return std::optional<std::string>{std::move(text)};
}

std::expected<std::string, HttpError> required_text(const Json& body, const std::string& field,
                                                    const std::string& label,
                                                    std::size_t max_length) {
  auto text = optional_text(body, field, label, max_length);
  if (!text) return std::unexpected(text.error());
  if (!*text || trimmed(**text).empty()) {
    return std::unexpected(HttpError::bad_request(label + " wajib diisi."));
  }
  return std::move(**text);
}

std::expected<std::int64_t, HttpError> query_integer(const Request& req, const std::string& name,
                                                     std::int64_t fallback, std::int64_t min,
                                                     std::int64_t max) {
  auto text = req.query(name);
  if (!text || text->empty()) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc{} || ptr != end || value < min || value > max) {
    return std::unexpected(HttpError::bad_request("Parameter " + name + " harus bilangan bulat " +
                                                  std::to_string(min) + " sampai " +
                                                  std::to_string(max) + "."));
  }
  return value;
}

std::optional<std::string> normalized_email(std::string_view text) {
  auto email = trimmed(text);
  if (email.empty() || email.size() > 254) return std::nullopt;
  for (char& ch : email) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte <= 0x20 || byte == 0x7f || ch == '<' || ch == '>' || ch == '"' || ch == ',') {
      return std::nullopt;
    }
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
    return std::nullopt;
  }
  auto domain = email.substr(at + 1);
  auto dot = domain.find('.');
  if (dot == std::string::npos || dot == 0 || domain.back() == '.') return std::nullopt;
  return email;
}

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace tavelo::http
