/*
 * Builds the window from the inside out: a web context with per-user storage and the app scheme,
 * the web view on top of it, the GTK window around that, and then the command path, in which page
 * messages go through the page bridge and the dispatcher to the shell operations. Events travel
 * back through emit. The entry page is loaded last, when everything it relies on is in place.
 * Destroying the window clears both widget pointers, which turns later calls into no-ops.
 */
#include "platform/gtk/main_window.hpp"

#include "app/app_config.hpp"
#include "app/startup_marks.hpp"
#include "platform/gtk/app_menu.hpp"
#include "platform/gtk/app_paths.hpp"
#include "platform/gtk/blocking_runner.hpp"
#include "platform/gtk/first_paint_probe.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/rendering_settings.hpp"
#include "platform/gtk/scheme_handler.hpp"

namespace tavelo::gtk {
namespace {

// Storage of the web view (local storage, IndexedDB, cookies, caches) belongs to the
// product and survives restarts.
GObjectPtr<WebKitWebContext> make_web_context() {
  const auto data = user_data_directory();
  const auto cache = user_cache_directory();
  auto manager = adopt(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(),
                   "base-cache-directory", cache.c_str(), nullptr)));
  return adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
}

// Hands the automation session the existing web view, so WebDriver drives the page this window
// shows and no second view is made.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer web_view) {
  return WEBKIT_WEB_VIEW(web_view);
}

// The driver matches the capabilities a client asks for against this name and version. The info is
// not a GObject, so it needs its own unref function instead of adopt.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer web_view) {
  auto info = std::unique_ptr<WebKitApplicationInfo, decltype(&webkit_application_info_unref)>(
      webkit_application_info_new(), &webkit_application_info_unref);
  const std::string name(config::kProductName);
  webkit_application_info_set_name(info.get(), name.c_str());
  webkit_application_info_set_version(info.get(), config::kVersionMajor, config::kVersionMinor,
                                      config::kVersionPatch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), web_view);
}

GObjectPtr<WebKitSettings> make_settings(bool automation) {
  auto settings = adopt(webkit_settings_new());
  const std::string product(config::kUserAgentProduct);
  const std::string version(config::kVersion);
  webkit_settings_set_user_agent_with_application_details(settings.get(), product.c_str(),
                                                          version.c_str());
  apply_rendering_settings(settings.get());
  // Developer tools follow the automation flag, so a normal window has them switched off.
  webkit_settings_set_enable_developer_extras(settings.get(), automation);
  // A page kept in the back/forward cache keeps its unfinished IndexedDB transactions, and
  // those block every transaction of the page that replaced it: after a reload or a store
  // switch mid-write the offline storage would stall for good. The app never goes back to a
  // cached page, so nothing is lost by tearing the old one down.
  webkit_settings_set_enable_page_cache(settings.get(), FALSE);
  return settings;
}

// Runs when the page asks to be closed, for example with window.close(); destroying the window
// leads on to on_destroy.
void on_web_view_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

MainWindow::MainWindow(GtkApplication* application, const WindowSettings& settings,
                       const assets::AssetTable& assets, oauth::OAuthStateStore& oauth_state,
                       app::DeepLinks& deep_links) {
  auto context = make_web_context();
  register_app_scheme(context.get(), assets);
  auto content_manager = adopt(webkit_user_content_manager_new());
  auto web_settings = make_settings(settings.automation);
  // The context, the content manager and the automation flag can be set only at construction,
  // hence g_object_new with properties. The view keeps its own references, so the local pointers
  // may drop theirs.
  web_view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                   content_manager.get(), "settings", web_settings.get(),
                   "is-controlled-by-automation", settings.automation ? TRUE : FALSE, nullptr));
  app::mark_startup("web-view-created");
  if (settings.automation) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started),
                     web_view_);
  }

  window_ = GTK_WINDOW(gtk_application_window_new(application));
  const std::string title(config::kMainWindowTitle);
  const std::string label(config::kMainWindowLabel);
  gtk_window_set_title(window_, title.c_str());
  gtk_window_set_titlebar(window_, make_header_bar(title.c_str()));
  gtk_widget_set_name(GTK_WIDGET(window_), label.c_str());
  gtk_window_set_default_size(window_, config::kMainWindowWidth, config::kMainWindowHeight);
  memory_ = std::make_unique<WindowMemory>(window_);
  // Restored before the window is shown; on_destroy does the matching save.
  memory_->restore();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  g_signal_connect(web_view_, "close", G_CALLBACK(on_web_view_close), window_);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

  // The handler lambda below shares ownership, which keeps the operations alive for as long as the
  // handler exists.
  auto shell = std::make_shared<ShellOperations>(
      window_, web_view_, deep_links,
      [this](std::string_view event, const nlohmann::ordered_json& payload) {
        emit(event, payload);
      });
  dispatcher_ = std::make_unique<bridge::Dispatcher>(
      commands::CommandContext{oauth_state, glib_blocking_runner()},
      [shell](std::string_view name, const nlohmann::json& args) { return (*shell)(name, args); });
  // The bridge keeps a reference to the dispatcher, so the dispatcher is made first; the
  // declaration order of the members also destroys the bridge before it.
  page_bridge_ = std::make_unique<PageBridge>(settings.trusted_origins, *dispatcher_);
  // The scripts, the message handler and the load listener must be in place before the load below,
  // or the first page would miss them.
  page_bridge_->install(content_manager.get(), web_view_);
  if (settings.report_first_paint) report_first_paint(web_view_);

  gtk_widget_show_all(GTK_WIDGET(window_));
  app::mark_startup("window-shown");
  webkit_web_view_load_uri(web_view_, settings.entry_url.c_str());
}

void MainWindow::present() {
  if (window_ != nullptr) gtk_window_present(window_);
}

void MainWindow::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  if (window_ != nullptr) page_bridge_->emit(event, payload);
}

// Destroying emits "destroy" at once, so on_destroy has cleared window_ by the time this returns
// and a second call does nothing.
void MainWindow::close() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

// Only the widgets go away here, not the MainWindow object: present, emit and close test window_
// before they use it.
void MainWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->memory_->save();
  window->window_ = nullptr;
  window->web_view_ = nullptr;
}

}  // namespace tavelo::gtk
