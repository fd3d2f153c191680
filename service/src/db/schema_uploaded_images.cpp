#include "db/schema_uploaded_images.hpp"

namespace tavelo::db {
namespace {

// `name` is the "<uuid>.<ext>" that image URLs end in; records refer to an image by it.
constexpr const char* kSqlite = R"sql(
CREATE TABLE uploaded_images (
  name TEXT PRIMARY KEY,
  content_type TEXT NOT NULL,
  content BLOB NOT NULL,
  size INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

constexpr const char* kPostgres = R"sql(
CREATE TABLE uploaded_images (
  name TEXT PRIMARY KEY,
  content_type TEXT NOT NULL,
  content BYTEA NOT NULL,
  size BIGINT NOT NULL,
  created_at TEXT NOT NULL
);
)sql";

}  // namespace

std::vector<Migration> uploaded_image_migrations() {
  return {
      {901, "uploaded images in the database", kSqlite, kPostgres},
  };
}

}  // namespace tavelo::db
