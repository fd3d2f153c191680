#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "app/deep_links.hpp"
#include "assets/asset_table.hpp"
#include "bridge/dispatcher.hpp"
#include "oauth/oauth_state_store.hpp"
#include "platform/gtk/page_bridge.hpp"
#include "platform/gtk/shell_operations.hpp"
#include "platform/gtk/window_memory.hpp"

namespace tavelo::gtk {

struct WindowSettings {
  std::string entry_url;
  std::vector<std::string> trusted_origins;
  bool automation = false;  // WebDriver may drive this window
  bool report_first_paint = false;
};

// The main window "main": a GTK window holding the web view that shows the client, with its
// own web context (per-user storage, app origin, automation) and the page bridge.
class MainWindow {
 public:
  MainWindow(GtkApplication* application, const WindowSettings& settings,
             const assets::AssetTable& assets, oauth::OAuthStateStore& oauth_state,
             app::DeepLinks& deep_links);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void present();
  // Closes the window as its close button does.
  void close();
  void emit(std::string_view event, const nlohmann::ordered_json& payload);

 private:
  static void on_destroy(GtkWidget*, gpointer self);

  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  std::unique_ptr<WindowMemory> memory_;
  std::unique_ptr<bridge::Dispatcher> dispatcher_;
  std::unique_ptr<PageBridge> page_bridge_;
};

}  // namespace tavelo::gtk
