/*
 * Accepts uploaded images, keeps them in the database and serves them back by name. The leading
 * bytes of an upload decide its extension, the extension decides its content type, and a generated
 * name becomes the end of its URL. Saving and removing work on the caller's connection, so they
 * commit or roll back together with the record that uses the image.
 */
#include "http/uploads.hpp"

#include "clock.hpp"
#include "http/file_reply.hpp"
#include "http/static_files.hpp"
#include "tokens.hpp"

namespace tavelo::http {

std::optional<std::string> image_extension(const std::string& bytes) {
  auto starts = [&](std::string_view magic, std::size_t at = 0) {
    // The size test has to come first, because compare throws when `at` lies past the end of a
    // short upload.
    return bytes.size() >= at + magic.size() && bytes.compare(at, magic.size(), magic) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return ".png";
  if (starts("\xFF\xD8\xFF")) return ".jpg";
  if (starts("GIF87a") || starts("GIF89a")) return ".gif";
  // Bytes 4 to 7 hold a length that differs per file, so they are skipped; "RIFF" alone would also
  // match WAV and AVI files.
  if (starts("RIFF") && starts("WEBP", 8)) return ".webp";
  return std::nullopt;
}

std::expected<db::UploadedImage, HttpError> checked_upload(const Request& req) {
  if (!req.raw.is_multipart_form_data() || !req.raw.has_file("file")) {
    return std::unexpected(HttpError::bad_request("Berkas gambar (file) wajib dikirim."));
  }
  auto part = req.raw.get_file_value("file");
  if (part.content.empty()) {
    return std::unexpected(HttpError::bad_request("Berkas gambar kosong."));
  }
  // Exactly 5242880 bytes still passes; one more gives 413.
  if (part.content.size() > kMaxImageBytes) {
    return std::unexpected(HttpError{413, "Ukuran gambar maksimal 5 MB.", {}});
  }
  auto extension = image_extension(part.content);
  if (!extension) {
    return std::unexpected(
        HttpError::bad_request("File harus berupa gambar (PNG, JPG, WebP, atau GIF)."));
  }
  // The file name sent by the client is not used. The content type is worked out before `name` is
  // moved into the result, as it would be empty or unspecified afterwards.
  auto name = new_uuid() + *extension;
  auto type = content_type_for(name);
  return db::UploadedImage{std::move(name), std::move(type), std::move(part.content),
                           now_iso_utc()};
}

std::expected<void, HttpError> save_uploaded_image(db::Connection& c,
                                                   const db::UploadedImage& image) {
  auto inserted = db::insert_uploaded_image(c, image);
  if (!inserted) return std::unexpected(HttpError::internal(inserted.error()));
  // The insert reports a taken name as false, not as an error. Names are generated, so a clash is
  // not something the client could correct.
  if (!*inserted) return std::unexpected(HttpError::internal("image name taken: " + image.name));
  return {};
}

std::expected<void, HttpError> remove_uploaded_image(db::Connection& c, const std::string& name) {
  auto removed = db::delete_uploaded_image(c, name);
  if (!removed) return std::unexpected(HttpError::internal(removed.error()));
  return {};
}

std::string uploads_base(const Request& req, const Services& services) {
  if (req.origin == Origin::web) return "/api/uploads/";
  return services.api_origin + "/uploads/";
}

std::string upload_url(const Request& req, const Services& services, const std::string& file_name) {
  return uploads_base(req, services) + file_name;
}

namespace {

Result serve_image(const Request& req, Services& services) {
  auto found = db::transact(services.db, db::Access::read, [&](db::Connection& c) {
    return db::find_uploaded_image(c, req.path_param(1));
  });
  if (!found) return std::unexpected(HttpError::internal(found.error()));
  if (!*found) return std::unexpected(HttpError::not_found("Gambar tidak ditemukan."));
  auto reply = file_reply(req.raw, std::move((*found)->content), (*found)->content_type);
  // A year of caching fits because each upload gets a new name: a replaced image has another URL,
  // so the old one need not be refetched.
  reply.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return reply;
}

}  // namespace

void register_upload_routes(Router& router, Services& services) {
  // The outer parentheses make the whole name group 1, which serve_image reads; the extension
  // group inside the pattern comes second.
  router.rest(Method::get, std::string("/uploads/(") + kImageNamePattern + ")",
              [&services](const Request& req) { return serve_image(req, services); });
}

}  // namespace tavelo::http
