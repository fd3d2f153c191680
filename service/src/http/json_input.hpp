#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "http/router.hpp"
#include "text_fields.hpp"

namespace tavelo::http {

// Largest JSON body any endpoint accepts.
constexpr std::size_t kMaxJsonBody = 1024 * 1024;

constexpr const char* kTooDeepText = "Struktur data terlalu dalam (paling banyak 64 tingkat).";

// `text` as a JSON object; 400 when it is not one or nests deeper than kMaxJsonDepth.
std::expected<Json, HttpError> json_object(std::string_view text);

// The request body as a JSON object; 413 when larger than `max_size`, 400 as json_object.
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

}  // namespace tavelo::http
