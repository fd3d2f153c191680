#include "http/uploads_import.hpp"

#include <fstream>
#include <iterator>
#include <regex>

#include "clock.hpp"
#include "db/uploaded_images_store.hpp"
#include "http/static_files.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

// An image as the file it was kept in, when it is one of ours.
std::optional<db::UploadedImage> image_file(const std::filesystem::directory_entry& entry) {
  static const std::regex kName(kImageNamePattern);
  auto name = entry.path().filename().string();
  std::error_code ec;
  if (!entry.is_regular_file(ec) || !std::regex_match(name, kName)) return std::nullopt;
  auto size = entry.file_size(ec);
  std::ifstream in(entry.path(), std::ios::binary);
  if (ec || !in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A short read would store a cut image and then remove the whole one.
  if (content.size() != size) return std::nullopt;
  if (image_extension(content) != entry.path().extension().string()) return std::nullopt;
  auto type = content_type_for(name);
  return db::UploadedImage{std::move(name), std::move(type), std::move(content), now_iso_utc()};
}

enum class Outcome { imported, already_stored, name_taken };

// Stores the image unless its name is taken. A file whose bytes are stored already was imported
// by a start that ended before removing it.
std::expected<Outcome, std::string> store_image(db::Connection& c, const db::UploadedImage& image) {
  auto added = db::insert_uploaded_image(c, image);
  if (!added) return std::unexpected(added.error());
  if (*added) return Outcome::imported;
  auto stored = db::find_uploaded_image(c, image.name);
  if (!stored) return std::unexpected(stored.error());
  bool same = *stored && (*stored)->content == image.content;
  return same ? Outcome::already_stored : Outcome::name_taken;
}

}  // namespace

std::expected<int, std::string> import_upload_files(db::Database& db,
                                                    const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  int imported = 0;
  std::filesystem::directory_iterator entries(folder, ec);
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    auto image = image_file(*entries);
    if (!image) continue;
    auto outcome = db::transact(db, db::Access::write,
                                [&](db::Connection& c) { return store_image(c, *image); });
    if (!outcome) {
      return std::unexpected("importing " + entries->path().string() + ": " + outcome.error());
    }
    if (*outcome == Outcome::imported) ++imported;
    std::error_code kept;
    if (*outcome != Outcome::name_taken) std::filesystem::remove(entries->path(), kept);
  }
  if (ec) return std::unexpected("reading " + folder.string() + ": " + ec.message());
  // Only an emptied folder goes; anything left in it stays for its owner to see.
  std::filesystem::remove(folder, ec);
  return imported;
}

}  // namespace tavelo::http
