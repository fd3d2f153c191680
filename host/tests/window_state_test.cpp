/*
 * Tests the JSON form of the saved window state in both directions. Text that gives no usable size
 * is rejected outright, while a bad position or maximised flag costs only that part.
 */
#include "app/window_state.hpp"

#include <gtest/gtest.h>

namespace tavelo::app {
namespace {

// Pins the exact text, key order included. An unset position is left out rather than written as
// null, and a negative x survives the round trip.
TEST(WindowState, ReadsWhatItWrites) {
  const WindowState placed{.width = 1024, .height = 700, .x = -40, .y = 25, .maximized = true};
  EXPECT_EQ(window_state_text(placed),
            R"({"width":1024,"height":700,"x":-40,"y":25,"maximized":true})");
  EXPECT_EQ(parse_window_state(window_state_text(placed)), placed);
  const WindowState unplaced{.width = 800, .height = 600, .x = {}, .y = {}, .maximized = false};
  EXPECT_EQ(window_state_text(unplaced), R"({"width":800,"height":600,"maximized":false})");
  EXPECT_EQ(parse_window_state(window_state_text(unplaced)), unplaced);
}

TEST(WindowState, RefusesWhatNoScreenCouldShow) {
  // What remains when the size is good but the rest is not: in the y 99999 case the valid x is
  // dropped as well.
  const WindowState kDefault{.width = 1280, .height = 800, .x = {}, .y = {}, .maximized = false};
  const std::pair<const char*, std::optional<WindowState>> cases[] = {
      {"", std::nullopt},
      {"not json", std::nullopt},
      {"[1280, 800]", std::nullopt},
      {R"({"width":1280})", std::nullopt},
      {R"({"width":"1280","height":800})", std::nullopt},
      {R"({"width":199,"height":800})", std::nullopt},
      {R"({"width":1280,"height":40000})", std::nullopt},
      {R"({"width":1280.5,"height":800})", std::nullopt},
      // A position needs both coordinates in range; without one the desktop places the window.
      {R"({"width":1280,"height":800,"x":10})", kDefault},
      {R"({"width":1280,"height":800,"x":10,"y":99999})", kDefault},
      {R"({"width":1280,"height":800,"maximized":"yes"})", kDefault},
  };
  // Failures print the input text, which identifies the case.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_window_state(text), expected) << text;
  }
}

}  // namespace
}  // namespace tavelo::app
