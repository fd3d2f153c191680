#pragma once

#include <httplib.h>

#include <filesystem>

namespace tavelo::http {

// Serves the built client from `web_root` on GET requests that no route answered: files by
// path with their content type, and index.html for any other page path (the client routes
// itself). Paths under /api never fall back. Must be registered after every other route.
void serve_client(httplib::Server& server, std::filesystem::path web_root);

// Content type by file extension.
std::string content_type_for(const std::filesystem::path& file);

}  // namespace tavelo::http
