/*
 * Hands addresses to GIO's default handler and reveals local paths over the session bus. Revealing
 * tries the file manager first and falls back to launching a folder URI, so a failure there
 * surfaces as the launcher's own error text.
 */
#include "platform/gtk/url_launcher.hpp"

#include <gio/gio.h>

#include <filesystem>

namespace tavelo::gtk {

std::expected<void, std::string> launch_default_for_uri(std::string_view uri) {
  const std::string address(uri);
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    return std::unexpected(std::string(error->message));
  }
  return {};
}

std::expected<void, std::string> reveal_in_file_manager(std::string_view path) {
  const std::filesystem::path item(path);
  std::error_code ec;
  // A relative path is refused, since it would depend on the working directory; the error_code
  // overload keeps a failed lookup from throwing.
  if (!item.is_absolute() || !std::filesystem::exists(item, ec)) {
    return std::unexpected("no such file: " + std::string(path));
  }
  g_autoptr(GFile) file = g_file_new_for_path(item.c_str());
  g_autofree char* uri = g_file_get_uri(file);
  // The freedesktop file-manager interface selects the item; without a file manager that
  // speaks it, open the folder that holds it.
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus != nullptr) {
    const char* uris[] = {uri, nullptr};
    // Blocks for at most 2000 ms; an error or timeout leaves the answer null and leads to the
    // folder.
    g_autoptr(GVariant) answer = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (answer != nullptr) return {};
  }
  // The root directory has no parent, so it is opened itself.
  g_autoptr(GFile) folder = g_file_get_parent(file);
  g_autofree char* folder_uri = g_file_get_uri(folder != nullptr ? folder : file);
  return launch_default_for_uri(folder_uri);
}

}  // namespace tavelo::gtk
