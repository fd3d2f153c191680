#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tavelo::gtk {

// Hands an address to the desktop's default handler (browser, mail, telephone, ...).
std::expected<void, std::string> launch_default_for_uri(std::string_view uri);

// Shows a file or folder in the file manager, selected where the file manager can do that.
std::expected<void, std::string> reveal_in_file_manager(std::string_view path);

}  // namespace tavelo::gtk
