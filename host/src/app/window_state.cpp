/*
 * Converts the window's saved size and place to and from JSON text. Reading is strict about the
 * size, without which there is nothing to restore, and lenient about the rest.
 */
#include "app/window_state.hpp"

#include <nlohmann/json.hpp>

namespace tavelo::app {
namespace {

constexpr int kMinimumSide = 200;
constexpr int kLargestCoordinate = 32768;

// Gives nothing for a missing key, a non-integer such as 800.0, or a value outside low to high,
// both inclusive. The range is checked in long long, so the cast to int loses nothing.
std::optional<int> int_member(const nlohmann::json& object, const char* key, int low, int high) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  const auto value = found->get<long long>();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text) {
  // With exceptions switched off, malformed text comes back as a discarded value.
  const auto object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return std::nullopt;
  const auto width = int_member(object, "width", kMinimumSide, kLargestCoordinate);
  const auto height = int_member(object, "height", kMinimumSide, kLargestCoordinate);
  if (!width || !height) return std::nullopt;
  WindowState state;
  state.width = *width;
  state.height = *height;
  const auto x = int_member(object, "x", -kLargestCoordinate, kLargestCoordinate);
  const auto y = int_member(object, "y", -kLargestCoordinate, kLargestCoordinate);
  // A lone coordinate is dropped: width 1280, height 800 and x 40 without y restores the size
  // only.
  if (x && y) {
    state.x = x;
    state.y = y;
  }
  const auto maximized = object.find("maximized");
  // Missing or not a boolean counts as not maximized.
  state.maximized = maximized != object.end() && maximized->is_boolean() && maximized->get<bool>();
  return state;
}

std::string window_state_text(const WindowState& state) {
  nlohmann::ordered_json object{{"width", state.width}, {"height", state.height}};
  if (state.x && state.y) {
    object["x"] = *state.x;
    object["y"] = *state.y;
  }
  object["maximized"] = state.maximized;
  return object.dump();
}

}  // namespace tavelo::app
