#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelo::app {

// The main window's size and place as the user left them, restored at the next start.
struct WindowState {
  int width = 0;
  int height = 0;
  std::optional<int> x;  // both or neither: a desktop may not tell where a window is
  std::optional<int> y;
  bool maximized = false;

  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The saved text ({"width":…,"height":…,"x":…,"y":…,"maximized":…}); nothing when it is not
// JSON of that shape or a value lies outside what any screen could show.
std::optional<WindowState> parse_window_state(std::string_view text);
std::string window_state_text(const WindowState& state);

}  // namespace tavelo::app
