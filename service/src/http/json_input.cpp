/*
 * Checks JSON bodies, their text fields and integer query parameters, and turns a fault into an
 * HttpError with a message for the user. json_object_body puts a size limit before json_object,
 * and required_text builds on optional_text, so each pair shares its checks.
 */
#include "http/json_input.hpp"

#include <charconv>

#include "json_parse.hpp"

namespace tavelo::http {

std::expected<Json, HttpError> json_object_body(const Request& req, std::size_t max_size) {
  // The size is counted in bytes and tested before parsing, so an oversized body is not parsed.
  if (req.raw.body.size() > max_size) {
    return std::unexpected(HttpError{413, "Data yang dikirim terlalu besar.", {}});
  }
  return json_object(req.raw.body);
}

std::expected<Json, HttpError> json_object(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed && parsed.error() == JsonFault::too_deep) {
    return std::unexpected(HttpError::bad_request(kTooDeepText));
  }
  // Valid JSON that is not an object, such as [1], gets the same message as broken JSON.
  if (!parsed || !parsed->is_object()) {
    return std::unexpected(HttpError::bad_request("Format data tidak valid."));
  }
  return std::move(*parsed);
}

std::expected<std::optional<std::string>, HttpError> optional_text(const Json& body,
                                                                   const std::string& field,
                                                                   const std::string& label,
                                                                   std::size_t max_length) {
  auto it = body.find(field);
  // An absent field and an explicit null look the same to the caller; an empty string still counts
  // as text.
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
  // Trimming serves only this test: a text with spaces around it is returned with them.
  if (!*text || trimmed(**text).empty()) {
    return std::unexpected(HttpError::bad_request(label + " wajib diisi."));
  }
  return std::move(**text);
}

std::expected<std::int64_t, HttpError> query_integer(const Request& req, const std::string& name,
                                                     std::int64_t fallback, std::int64_t min,
                                                     std::int64_t max) {
  auto text = req.query(name);
  // The fallback is not checked against min and max, so a caller can pass one outside them to
  // recognize absence.
  if (!text || text->empty()) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // The parse must reach the end: "12abc" yields 12 but leaves ptr early and is refused. A number
  // too large for 64 bits is reported through ec.
  if (ec != std::errc{} || ptr != end || value < min || value > max) {
    return std::unexpected(HttpError::bad_request("Parameter " + name + " harus bilangan bulat " +
                                                  std::to_string(min) + " sampai " +
                                                  std::to_string(max) + "."));
  }
  return value;
}

}  // namespace tavelo::http
