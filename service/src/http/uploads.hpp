#pragma once

#include <expected>
#include <string>

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

constexpr std::size_t kMaxImageBytes = 5 * 1024 * 1024;

// Takes the multipart part `file`, checks by its bytes that it is a PNG, JPEG, WebP or GIF
// image of at most kMaxImageBytes, and stores it in the uploads folder under a generated
// name, which it returns.
std::expected<std::string, HttpError> save_uploaded_image(const Request& req,
                                                          const Services& services);

// Removes a stored image; used when a newer one replaces it or a write is rolled back.
void remove_uploaded_image(const Services& services, const std::string& file_name);

// Where the client reads a stored image: absolute on the API origin, "/api/..." on the web one.
std::string upload_url(const Request& req, const Services& services, const std::string& file_name);

// GET /uploads/<name> on both origins.
void register_upload_routes(Router& router, Services& services);

}  // namespace tavelo::http
