#include "http/uploads.hpp"

#include <fstream>
#include <sstream>

#include "auth/crypto.hpp"
#include "http/static_files.hpp"

namespace tavelo::http {
namespace {

std::optional<std::string> image_extension(const std::string& bytes) {
  auto starts = [&](std::string_view magic, std::size_t at = 0) {
    return bytes.size() >= at + magic.size() && bytes.compare(at, magic.size(), magic) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return ".png";
  if (starts("\xFF\xD8\xFF")) return ".jpg";
  if (starts("GIF87a") || starts("GIF89a")) return ".gif";
  if (starts("RIFF") && starts("WEBP", 8)) return ".webp";
  return std::nullopt;
}

}  // namespace

std::expected<std::string, HttpError> save_uploaded_image(const Request& req,
                                                          const Services& services) {
  if (!req.raw.is_multipart_form_data() || !req.raw.has_file("file")) {
    return std::unexpected(HttpError::bad_request("Berkas gambar (file) wajib dikirim."));
  }
  auto part = req.raw.get_file_value("file");
  if (part.content.empty()) {
    return std::unexpected(HttpError::bad_request("Berkas gambar kosong."));
  }
  if (part.content.size() > kMaxImageBytes) {
    return std::unexpected(HttpError{413, "Ukuran gambar maksimal 5 MB.", {}});
  }
  auto extension = image_extension(part.content);
  if (!extension) {
    return std::unexpected(
        HttpError::bad_request("File harus berupa gambar (PNG, JPG, WebP, atau GIF)."));
  }
  std::error_code ec;
  std::filesystem::create_directories(services.uploads_dir, ec);
  if (ec)
    return std::unexpected(HttpError::internal("cannot create uploads folder: " + ec.message()));
  auto name = auth::new_uuid() + *extension;
  auto final_path = services.uploads_dir / name;
  auto temp_path = services.uploads_dir / (name + ".part");
  {
    std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
    out.write(part.content.data(), static_cast<std::streamsize>(part.content.size()));
    out.flush();
    if (!out) {
      std::filesystem::remove(temp_path, ec);
      return std::unexpected(HttpError::internal("cannot write " + temp_path.string()));
    }
  }
  std::filesystem::rename(temp_path, final_path, ec);
  if (ec) {
    std::filesystem::remove(temp_path, ec);
    return std::unexpected(HttpError::internal("cannot store upload: " + ec.message()));
  }
  return name;
}

void remove_uploaded_image(const Services& services, const std::string& file_name) {
  std::error_code ec;
  std::filesystem::remove(services.uploads_dir / std::filesystem::path(file_name).filename(), ec);
}

std::string upload_url(const Request& req, const Services& services, const std::string& file_name) {
  if (req.origin == Origin::web) return "/api/uploads/" + file_name;
  return services.api_origin + "/uploads/" + file_name;
}

void register_upload_routes(Router& router, Services& services) {
  router.rest(Method::get, R"(/uploads/([0-9a-f-]{36}\.(png|jpg|gif|webp)))",
              [&services](const Request& req) -> Result {
                auto file = services.uploads_dir / req.path_param(1);
                std::ifstream in(file, std::ios::binary);
                if (!in) return std::unexpected(HttpError::not_found("Gambar tidak ditemukan."));
                std::ostringstream content;
                content << in.rdbuf();
                Reply reply;
                reply.content_type = content_type_for(file);
                reply.raw = content.str();
                reply.headers = {{"Cache-Control", "public, max-age=31536000, immutable"},
                                 {"X-Content-Type-Options", "nosniff"}};
                return reply;
              });
}

}  // namespace tavelo::http
