#pragma once

#include <optional>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

struct UploadedImage {
  std::string name;  // "<uuid>.<ext>"
  std::string content_type;
  std::string content;     // the image's bytes
  std::string created_at;  // ISO 8601 UTC
};

// Stores an image; false when one of that name is already stored (which is then left as it is).
Stored<bool> insert_uploaded_image(Connection& c, const UploadedImage& image);
Stored<std::optional<UploadedImage>> find_uploaded_image(Connection& c, const std::string& name);
Stored<void> delete_uploaded_image(Connection& c, const std::string& name);

}  // namespace tavelo::db
