#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace tavelo::gtk {

// Per-user directories named by the application identifier ($XDG_DATA_HOME and
// $XDG_CACHE_HOME, with their usual defaults).
std::filesystem::path user_data_directory();
std::filesystem::path user_cache_directory();

// The data directory, created with all missing parents.
std::expected<std::filesystem::path, std::string> ensure_user_data_directory();

}  // namespace tavelo::gtk
