#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Uploaded images (product photos, store logos) kept in the database, so that every service
// instance on it serves each of them: version 901.
std::vector<Migration> uploaded_image_migrations();

}  // namespace tavelo::db
