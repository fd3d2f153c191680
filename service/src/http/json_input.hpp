#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "http/router.hpp"

namespace tavelo::http {

// Largest JSON body any endpoint accepts.
constexpr std::size_t kMaxJsonBody = 1024 * 1024;

// The request body as a JSON object; 413 when larger than `max_size`, 400 when not a JSON
// object.
std::expected<Json, HttpError> json_object_body(const Request& req,
                                                std::size_t max_size = kMaxJsonBody);

// Field readers: a missing (or null) field gives nullopt from the optional_ forms and
// 400 from the required ones; a field of the wrong type or length is always 400.
// `label` names the field in the Indonesian message.
std::expected<std::string, HttpError> required_text(const Json& body, const std::string& field,
                                                    const std::string& label,
                                                    std::size_t max_length);
std::expected<std::optional<std::string>, HttpError> optional_text(const Json& body,
                                                                   const std::string& field,
                                                                   const std::string& label,
                                                                   std::size_t max_length);

// Whole numbers from query parameters, e.g. offset and limit.
std::expected<std::int64_t, HttpError> query_integer(const Request& req, const std::string& name,
                                                     std::int64_t fallback, std::int64_t min,
                                                     std::int64_t max);

// The address trimmed and lower-cased when it has the form of an e-mail address.
std::optional<std::string> normalized_email(std::string_view text);

// Trims ASCII white space at both ends.
std::string trimmed(std::string_view text);

// Counts characters (UTF-8 code points), not bytes.
std::size_t utf8_length(std::string_view text);

}  // namespace tavelo::http
