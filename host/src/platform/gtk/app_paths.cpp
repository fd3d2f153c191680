/*
 * Derives the program's data and cache directories from the user's base directories and its
 * identifier; the two lookups create nothing, while ensure_user_data_directory does.
 */
#include "platform/gtk/app_paths.hpp"

#include <glib.h>

#include "app/app_config.hpp"

namespace tavelo::gtk {

std::filesystem::path user_data_directory() {
  return std::filesystem::path(g_get_user_data_dir()) / config::kIdentifier;
}

std::filesystem::path user_cache_directory() {
  return std::filesystem::path(g_get_user_cache_dir()) / config::kIdentifier;
}

std::expected<std::filesystem::path, std::string> ensure_user_data_directory() {
  auto directory = user_data_directory();
  std::error_code ec;
  // A directory that already exists is not an error, so repeated calls succeed.
  std::filesystem::create_directories(directory, ec);
  if (ec) return std::unexpected(ec.message());
  return directory;
}

}  // namespace tavelo::gtk
