#pragma once

#include <string>
#include <string_view>

#include "assets/asset_table.hpp"

namespace tavelo::assets {

struct ServedAsset {
  int status = 200;
  std::string content_type;
  std::string body;
};

// Percent-decodes a URL path; the decoded bytes are read as UTF-8 with every invalid
// sequence replaced by U+FFFD. A "%" not followed by two hex digits stays as it is.
std::string percent_decode_path(std::string_view encoded);

// Content type chosen by the text after the last "." of the requested path (the whole
// path when it has none); anything unknown, routes included, is an HTML document.
std::string_view content_type_for(std::string_view requested_path);

// Answers one request path of the app origin (no query, no fragment): the file itself, the
// file + ".html", the folder's "/index.html", else the entry document. Decompresses afresh
// on every call.
ServedAsset serve_asset(const AssetTable& table, std::string_view url_path);

}  // namespace tavelo::assets
