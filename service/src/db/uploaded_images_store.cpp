/*
 * Keeps uploaded images as rows of `uploaded_images`, content included, with the name as the key
 * for storing, finding and deleting.
 */
#include "db/uploaded_images_store.hpp"

namespace tavelo::db {

Stored<bool> insert_uploaded_image(Connection& c, const UploadedImage& image) {
  // `size` is computed from the content here, so the two columns agree.
  auto inserted = c.execute(
      "INSERT INTO uploaded_images (name, content_type, content, size, created_at) "
      "VALUES (?, ?, ?, ?, ?) ON CONFLICT (name) DO NOTHING",
      {image.name, image.content_type, Bytes{image.content},
       static_cast<std::int64_t>(image.content.size()), image.created_at});
  if (!inserted) return std::unexpected(inserted.error());
  // A name already taken changes 0 rows, which gives false rather than an error.
  return *inserted == 1;
}

Stored<std::optional<UploadedImage>> find_uploaded_image(Connection& c, const std::string& name) {
  auto rows = c.query(
      "SELECT name, content_type, content, created_at FROM uploaded_images WHERE name = ?", {name});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::nullopt;
  const auto& row = rows->front();
  return UploadedImage{row.text("name"), row.text("content_type"), row.bytes("content"),
                       row.text("created_at")};
}

Stored<void> delete_uploaded_image(Connection& c, const std::string& name) {
  // Deleting a name that is not stored also succeeds, because the row count is not looked at.
  auto done = c.execute("DELETE FROM uploaded_images WHERE name = ?", {name});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace tavelo::db
