/*
 * Carries out the shell commands the page may call, chosen by name: facts about the app, events,
 * window queries, printing, opening links, revealing files and the current deep link. A command
 * returns its answer directly, as JSON, with null when there is nothing to report, or as an error
 * text; a name that matches nothing is refused. Window commands lose their prefix and go on to
 * window_query, and both emit commands end in emit_event, which passes the event to the callback
 * given at construction.
 */
#include "platform/gtk/shell_operations.hpp"

#include <string>

#include "app/app_config.hpp"
#include "opener/opener_allowlist.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/url_launcher.hpp"

namespace tavelo::gtk {
namespace {

using bridge::CallResult;
using nlohmann::json;
using nlohmann::ordered_json;

// A missing key, a value of another type and arguments that are not an object all give an empty
// string, so callers cannot tell an absent argument from an empty one.
std::string string_arg(const json& args, const char* key) {
  if (!args.is_object()) return {};
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ordered_json size_json(int width, int height) {
  return ordered_json{{"width", width}, {"height", height}};
}

ordered_json position_json(int x, int y) { return ordered_json{{"x", x}, {"y", y}}; }

// GDK reports the geometry in logical pixels, and the scale turns it into device pixels: 1280x720
// at scale 2 becomes 2560x1440. A null monitor gives JSON null, and a monitor without a model
// keeps its other fields beside a null name.
ordered_json monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return ordered_json{{"name", model != nullptr ? ordered_json(model) : ordered_json(nullptr)},
                      {"size", size_json(area.width * scale, area.height * scale)},
                      {"position", position_json(area.x * scale, area.y * scale)},
                      {"scaleFactor", scale}};
}

// Success has no value to return, so it becomes JSON null; a failure keeps its text.
CallResult to_null(const std::expected<void, std::string>& done) {
  if (!done) return std::unexpected(done.error());
  return ordered_json(nullptr);
}

CallResult open_url(const json& args) {
  const std::string url = string_arg(args, "url");
  static const auto allow_list = opener::default_allow_list();
  // Checked before the launch, so a refused URL is not opened. A missing argument arrives here as
  // an empty string and is checked like any other.
  if (!opener::is_url_allowed(url, allow_list)) {
    return std::unexpected("Not allowed to open url " + url);
  }
  return to_null(launch_default_for_uri(url));
}

}  // namespace

ShellOperations::ShellOperations(GtkWindow* window, WebKitWebView* web_view,
                                 const app::DeepLinks& deep_links, EmitEvent emit)
    : window_(window), web_view_(web_view), deep_links_(deep_links), emit_(std::move(emit)) {}

CallResult ShellOperations::operator()(std::string_view name, const json& args) {
  if (name == "app:version") return ordered_json(config::kVersion);
  if (name == "app:name") return ordered_json(config::kProductName);
  if (name == "app:identifier") return ordered_json(config::kIdentifier);
  if (name == "app:bundle_type") return ordered_json(config::kBundleType);
  if (name == "app:shell_version") {
    return ordered_json(std::to_string(webkit_get_major_version()) + "." +
                        std::to_string(webkit_get_minor_version()) + "." +
                        std::to_string(webkit_get_micro_version()));
  }
  // Only a fresh id is handed out and no listener is recorded here, which is why unlisten has
  // nothing to undo.
  if (name == "event:listen") return ordered_json(next_listener_id_++);
  if (name == "event:unlisten") return ordered_json(nullptr);
  if (name == "event:emit") return emit_event(args);
  if (name == "event:emit_to") {
    // The main window is the only target there is.
    const auto target = args.is_object() ? args.value("target", json()) : json();
    // The target may be the label itself or an object with a label field. Another target still
    // succeeds with null, but the event is not sent.
    const bool to_main =
        target == json(config::kMainWindowLabel) ||
        (target.is_object() && target.value("label", "") == config::kMainWindowLabel);
    return to_main ? emit_event(args) : CallResult(ordered_json(nullptr));
  }
  // The prefix has seven characters, so "window:title" is passed on as "title".
  if (name.starts_with("window:")) return window_query(name.substr(7));
  if (name == "webview:print") {
    auto print = adopt(webkit_print_operation_new(web_view_));
    // The dialog's outcome is not reported: the page gets null whether the user prints or cancels.
    webkit_print_operation_run_dialog(print.get(), window_);
    return ordered_json(nullptr);
  }
  if (name == "opener:open_url") return open_url(args);
  if (name == "opener:reveal_item")
    return to_null(reveal_in_file_manager(string_arg(args, "path")));
  if (name == "deep_link:get_current") {
    const auto links = deep_links_.current();
    return links ? ordered_json(*links) : ordered_json(nullptr);
  }
  return std::unexpected("command " + std::string(name) + " not allowed");
}

CallResult ShellOperations::emit_event(const json& args) {
  const std::string event = string_arg(args, "event");
  // This also stops arguments that are not an object, before they are searched for a payload.
  if (event.empty()) return std::unexpected(std::string("event name is missing"));
  const auto payload = args.find("payload");
  // The payload crosses from json to ordered_json as text; a missing one becomes null.
  emit_(event, payload != args.end() ? ordered_json::parse(payload->dump(), nullptr, false)
                                     : ordered_json(nullptr));
  return ordered_json(nullptr);
}

CallResult ShellOperations::window_query(std::string_view query) {
  GtkWidget* widget = GTK_WIDGET(window_);
  // Null until the widget is realized. The state is then 0 and the frame and origin stay zero, so
  // the queries below still give an answer.
  GdkWindow* surface = gtk_widget_get_window(widget);
  const int scale = gtk_widget_get_scale_factor(widget);
  const GdkWindowState state =
      surface != nullptr ? gdk_window_get_state(surface) : static_cast<GdkWindowState>(0);
  GdkDisplay* display = gtk_widget_get_display(widget);

  if (query == "label") return ordered_json(config::kMainWindowLabel);
  if (query == "title") {
    const char* title = gtk_window_get_title(window_);
    return ordered_json(title != nullptr ? title : "");
  }
  if (query == "inner_size") {
    return size_json(gtk_widget_get_allocated_width(widget) * scale,
                     gtk_widget_get_allocated_height(widget) * scale);
  }
  if (query == "outer_size" || query == "outer_position") {
    GdkRectangle frame{};
    // The frame extents include the window manager's decorations, unlike the widget allocation
    // used for inner_size.
    if (surface != nullptr) gdk_window_get_frame_extents(surface, &frame);
    return query == "outer_size" ? size_json(frame.width * scale, frame.height * scale)
                                 : position_json(frame.x * scale, frame.y * scale);
  }
  if (query == "inner_position") {
    int x = 0, y = 0;
    if (surface != nullptr) gdk_window_get_origin(surface, &x, &y);
    return position_json(x * scale, y * scale);
  }
  if (query == "is_maximized") return ordered_json(gtk_window_is_maximized(window_) != FALSE);
  // Minimized and fullscreen come from the GDK state bits, as GTK 3 has no window getter for them.
  if (query == "is_minimized") return ordered_json((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
  if (query == "is_fullscreen") return ordered_json((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  if (query == "is_focused") return ordered_json(gtk_window_is_active(window_) != FALSE);
  if (query == "is_decorated") return ordered_json(gtk_window_get_decorated(window_) != FALSE);
  if (query == "is_resizable") return ordered_json(gtk_window_get_resizable(window_) != FALSE);
  if (query == "is_visible") return ordered_json(gtk_widget_get_visible(widget) != FALSE);
  if (query == "scale_factor") return ordered_json(scale);
  if (query == "theme") {
    gboolean dark = FALSE;
    // Reads the application's dark preference, not the name of the theme in use.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return ordered_json(dark ? "dark" : "light");
  }
  if (query == "current_monitor") {
    return monitor_json(surface != nullptr ? gdk_display_get_monitor_at_window(display, surface)
                                           : nullptr);
  }
  if (query == "primary_monitor") return monitor_json(gdk_display_get_primary_monitor(display));
  if (query == "available_monitors") {
    ordered_json monitors = ordered_json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    }
    return monitors;
  }
  if (query == "cursor_position") {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return position_json(x * scale, y * scale);
  }
  // Unlike the queries above, this changes the window. The window manager carries out the request,
  // so is_maximized can still give the old answer right afterwards.
  if (query == "toggle_maximize") {
    if (gtk_window_is_maximized(window_)) {
      gtk_window_unmaximize(window_);
    } else {
      gtk_window_maximize(window_);
    }
    return ordered_json(nullptr);
  }
  // Puts back the prefix the caller removed, so the error names the full command.
  return std::unexpected("command window:" + std::string(query) + " not allowed");
}

}  // namespace tavelo::gtk
