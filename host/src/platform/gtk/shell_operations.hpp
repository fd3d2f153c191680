#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/deep_links.hpp"
#include "bridge/call_result.hpp"

namespace tavelo::gtk {

using EmitEvent =
    std::function<void(std::string_view event, const nlohmann::ordered_json& payload)>;

// The shell operations of the main window's permission set (application queries, events,
// window queries, URL opener, deep links). The caller checks the permission first.
class ShellOperations {
 public:
  ShellOperations(GtkWindow* window, WebKitWebView* web_view, const app::DeepLinks& deep_links,
                  EmitEvent emit);

  bridge::CallResult operator()(std::string_view name, const nlohmann::json& args);

 private:
  bridge::CallResult window_query(std::string_view query);
  bridge::CallResult emit_event(const nlohmann::json& args);

  GtkWindow* window_;
  WebKitWebView* web_view_;
  const app::DeepLinks& deep_links_;
  EmitEvent emit_;
  std::uint64_t next_listener_id_ = 1;
};

}  // namespace tavelo::gtk
