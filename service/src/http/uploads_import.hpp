#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "db/database.hpp"

namespace tavelo::http {

// Moves images that earlier versions kept as files in `folder` ("<uuid>.<ext>") into the
// database. A file leaves only once its row is committed; a name already stored is not stored
// again; a file that is not an image of an accepted type stays where it is. Returns how many
// images it stored.
std::expected<int, std::string> import_upload_files(db::Database& db,
                                                    const std::filesystem::path& folder);

}  // namespace tavelo::http
