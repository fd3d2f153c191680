#include "bridge/permissions.hpp"

#include <algorithm>
#include <array>

namespace tavelo::bridge {
namespace {

constexpr auto kPermitted = std::to_array<std::string_view>({
    // application
    "app:version",
    "app:name",
    "app:shell_version",
    "app:identifier",
    "app:bundle_type",
    // events
    "event:listen",
    "event:unlisten",
    "event:emit",
    "event:emit_to",
    // window: read-only queries and the maximise toggle of drag regions
    "window:label",
    "window:title",
    "window:inner_size",
    "window:outer_size",
    "window:inner_position",
    "window:outer_position",
    "window:is_maximized",
    "window:is_minimized",
    "window:is_fullscreen",
    "window:is_focused",
    "window:is_decorated",
    "window:is_resizable",
    "window:is_visible",
    "window:scale_factor",
    "window:theme",
    "window:current_monitor",
    "window:primary_monitor",
    "window:available_monitors",
    "window:cursor_position",
    "window:toggle_maximize",
    // web view
    "webview:print",
    // URL opener, limited by its allow-list
    "opener:open_url",
    "opener:reveal_item",
    // deep links
    "deep_link:get_current",
});

}  // namespace

bool is_permitted_shell_operation(std::string_view name) {
  return std::ranges::find(kPermitted, name) != kPermitted.end();
}

}  // namespace tavelo::bridge
