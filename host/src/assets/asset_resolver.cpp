/*
 * Answers a URL path from the compiled-in asset table. The path is decoded, tried under several
 * keys in turn, and the first entry found is decompressed and returned with a content type;
 * failures become plain-text 404 or 500 answers.
 */
#include "assets/asset_resolver.hpp"

#include <array>
#include <optional>

#include "assets/brotli_decode.hpp"
#include "text/utf8.hpp"

namespace tavelo::assets {
namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

ServedAsset text_response(int status, std::string text) {
  return {status, "text/plain; charset=utf-8", std::move(text)};
}

}  // namespace

std::string percent_decode_path(std::string_view encoded) {
  std::string bytes;
  bytes.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // "%2F" becomes 2 * 16 + 15 = 47, a slash. The bound keeps both digits inside the text, so a
    // "%" near the end is copied as it stands.
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      const auto high = hex_value(encoded[i + 1]);
      const auto low = hex_value(encoded[i + 2]);
      if (high && low) {
        bytes.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(encoded[i]);
  }
  // Done once all bytes are joined, because one character may span several escapes: "%C3%A9" is a
  // single letter.
  return text::utf8_lossy(bytes);
}

std::string_view content_type_for(std::string_view requested_path) {
  const auto dot = requested_path.rfind('.');
  const std::string_view last =
      dot == std::string_view::npos ? requested_path : requested_path.substr(dot + 1);
  struct Mapping {
    std::string_view extension;
    std::string_view content_type;
  };
  static constexpr std::array<Mapping, 11> kTypes{{
      {"html", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
      {"json", "application/json"},
      {"ico", "image/vnd.microsoft.icon"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"png", "image/png"},
  }};
  for (const auto& mapping : kTypes) {
    if (mapping.extension == last) return mapping.content_type;
  }
  return "text/html";
}

ServedAsset serve_asset(const AssetTable& table, std::string_view url_path) {
  // "/" becomes empty here and is then served as index.html.
  if (url_path.ends_with('/')) url_path.remove_suffix(1);
  const std::string requested = percent_decode_path(url_path);
  std::string path = requested.empty() ? std::string("index.html") : requested;
  if (path.starts_with('/')) path.erase(0, 1);

  // The order decides: "/menu" tries "/menu", "/menu.html", "/menu/index.html", then the entry
  // document, which lets client-side routes load.
  const std::array<std::string, 4> candidates{"/" + path, "/" + path + ".html",
                                              "/" + path + "/index.html", "/index.html"};
  for (const auto& key : candidates) {
    const auto entry = table.find(key);
    if (!entry) continue;
    auto bytes = brotli_decode(entry->brotli, entry->size);
    // A damaged entry ends the search; later candidates are not tried in its place.
    if (!bytes) return text_response(500, "corrupt compressed asset: " + key);
    return {200, std::string(content_type_for(requested)), std::move(*bytes)};
  }
  // Reached only when the table lacks "/index.html" too.
  return text_response(404, "asset not found: " + requested);
}

}  // namespace tavelo::assets
