/*
 * Serves the web client's files for GET requests that no earlier route took. A path goes through
 * resolve to a file under the web root, then read_file loads it and file_reply builds the answer.
 * Paths that match no file get either a 404 or index.html, so that the client can show its own
 * pages.
 */
#include "http/static_files.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "http/file_reply.hpp"
#include "http/router.hpp"

namespace tavelo::http {
namespace {

std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file gives an empty string, not nullopt, which is kept for files that cannot be
  // opened.
  content << in.rdbuf();
  return content.str();
}

// Maps a URL path onto a regular file inside `root`, refusing anything that would leave it.
std::optional<std::filesystem::path> resolve(const std::filesystem::path& root,
                                             const std::string& url_path) {
  std::filesystem::path relative;
  std::stringstream parts(url_path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Skips the empty parts left by leading or doubled slashes: "/assets//app.js" becomes
    // "assets/app.js".
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\\') != std::string::npos ||
        part.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    relative /= part;
  }
  // "/" names no file, so the caller goes on to index.html.
  if (relative.empty()) return std::nullopt;
  std::error_code ec;
  // Resolves symbolic links, so a link inside the root that points elsewhere fails the comparison
  // below. The root is resolved as well, or a root reached through a link would never match.
  auto candidate = std::filesystem::weakly_canonical(root / relative, ec);
  if (ec) return std::nullopt;
  auto canonical_root = std::filesystem::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  // Compares whole path components. With root "/srv/web", the path "/srv/web2/a" differs at
  // "web2", though a plain string prefix test would accept it.
  auto [root_end, ignored] = std::mismatch(canonical_root.begin(), canonical_root.end(),
                                           candidate.begin(), candidate.end());
  if (root_end != canonical_root.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(candidate, ec)) return std::nullopt;
  return candidate;
}

}  // namespace

// Matches the last extension only and by exact case: "app.js.map" is JSON, while "logo.PNG" falls
// back to application/octet-stream.
std::string content_type_for(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  };
  auto it = types.find(file.extension().string());
  return it != types.end() ? it->second : "application/octet-stream";
}

void serve_client(httplib::Server& server, std::filesystem::path web_root) {
  server.Get(
      ".*", [root = std::move(web_root)](const httplib::Request& req, httplib::Response& res) {
        // Without this, an unknown API path would be answered with the client's HTML page and
        // status 200.
        if (req.path == "/api" || req.path.starts_with("/api/")) {
          write_error(res, HttpError::not_found("Alamat tidak ditemukan."));
          return;
        }
        if (auto file = resolve(root, req.path)) {
          if (auto content = read_file(*file)) {
            bool hashed_asset = req.path.starts_with("/assets/");
            auto reply = file_reply(req, std::move(*content), content_type_for(*file));
            // Browsers may keep files under "/assets/" for 365 days (31536000 seconds) without
            // asking again, so changed content there needs a new file name. Other files are
            // checked again on each use.
            reply.headers.emplace_back(
                "Cache-Control", hashed_asset ? "public, max-age=31536000, immutable" : "no-cache");
            write_reply(res, reply);
            return;
          }
        }
        // A path naming a file that is missing is a 404; any other path is a page of the client.
        auto last = req.path.substr(req.path.rfind('/') + 1);
        // Looks at the last segment only: "/logo.png" is a missing file, while "/v1.2/orders" gets
        // the client page.
        if (last.find('.') != std::string::npos) {
          write_error(res, HttpError::not_found("Berkas tidak ditemukan."));
          return;
        }
        // Read anew for each request, so a replaced index.html is served without a restart.
        auto index = read_file(root / "index.html");
        if (!index) {
          write_error(res, HttpError::not_found("Aplikasi web belum tersedia di server ini."));
          return;
        }
        res.set_header("Cache-Control", "no-cache");
        res.set_content(*index, "text/html; charset=utf-8");
      });
}

}  // namespace tavelo::http
