#pragma once

#include <string_view>

namespace tavelo::bridge {

// The shell operations the main window's pages may call besides the program's own
// commands. Names are matched exactly; anything else is refused.
bool is_permitted_shell_operation(std::string_view name);

}  // namespace tavelo::bridge
