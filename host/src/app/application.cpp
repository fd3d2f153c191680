/*
 * Runs the desktop process from its arguments to its exit status. The launch options are read
 * first, then the context is built, GTK is initialised and an Application hands control to the
 * GApplication main loop. From there signals drive everything: activation and incoming links both
 * create the single window on demand, and links pass through the shared DeepLinks object to the
 * page. Quitting closes the window first so that it can save its place.
 */
#include "app/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_config.hpp"
#include "app/app_context.hpp"
#include "app/deep_links.hpp"
#include "app/launch_options.hpp"
#include "app/startup_marks.hpp"
#include "assets/asset_table.hpp"
#include "oauth/oauth_state_store.hpp"
#include "platform/gtk/app_menu.hpp"
#include "platform/gtk/app_paths.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/main_window.hpp"

namespace tavelo::app {
namespace {

// Clock for the OAuth state store, from microseconds: 1,700,000,000,500,000 gives 1,700,000,000. A
// clock set before 1970 gives nothing, as the unsigned result could not hold it.
std::optional<std::uint64_t> seconds_since_epoch() {
  const gint64 now = g_get_real_time();
  if (now < 0) return std::nullopt;
  return static_cast<std::uint64_t>(now / G_USEC_PER_SEC);
}

[[noreturn]] void fatal(std::string_view what) {
  std::fprintf(stderr, "error while running tavelo application: %.*s\n",
               static_cast<int>(what.size()), what.data());
  std::exit(1);
}

// Signal handlers and the link announcer keep a raw pointer to this object, so it must stay at one
// address while the loop runs. window_ is declared last and so destroyed first, while the objects
// passed to its constructor still exist.
class Application {
 public:
  explicit Application(AppContext context)
      : context_(std::move(context)),
        oauth_state_(gtk::ensure_user_data_directory, seconds_since_epoch) {}

  int run(int argc, char** argv) {
    GApplicationFlags flags = G_APPLICATION_HANDLES_OPEN;
    // Without a session bus there is no other instance to find; run on our own.
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // Non-unique means a later launch runs as its own process and its links are not handed over to
    // this one.
    if (bus == nullptr) flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
    application_ = gtk::adopt(gtk_application_new(context_.application_id.c_str(), flags));
    // The values were already read by read_launch_options; the entries are registered so that
    // GApplication's own parser does not reject the switches as unknown.
    const GOptionEntry first_paint[] = {
        {"report-first-paint", 0, 0, G_OPTION_ARG_NONE, nullptr, "Print the first paint time",
         nullptr},
        {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
    };
    g_application_add_main_option_entries(G_APPLICATION(application_.get()), first_paint);
    if (development_switches_allowed()) {
      const GOptionEntry development[] = {
          {"dev", 0, 0, G_OPTION_ARG_NONE, nullptr, "Load the client from the development server",
           nullptr},
          {"automation", 0, 0, G_OPTION_ARG_NONE, nullptr, "Allow WebDriver automation", nullptr},
          {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
      };
      g_application_add_main_option_entries(G_APPLICATION(application_.get()), development);
    }
    // With G_APPLICATION_HANDLES_OPEN a launch with links emits "open" instead of "activate", so
    // both handlers have to be able to create the window.
    g_signal_connect(application_.get(), "startup", G_CALLBACK(on_startup), this);
    g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
    g_signal_connect(application_.get(), "open", G_CALLBACK(on_open), this);
    return g_application_run(G_APPLICATION(application_.get()), argc, argv);
  }

 private:
  void ensure_window() {
    if (window_) return;
    gtk::WindowSettings settings{context_.entry_url, context_.trusted_origins,
                                 context_.options.automation, context_.options.report_first_paint};
    window_ = std::make_unique<gtk::MainWindow>(application_.get(), settings,
                                                assets::client_assets(), oauth_state_, deep_links_);
    // Set only after window_ exists, because the callback dereferences it without a check.
    deep_links_.set_announcer([this](const std::vector<std::string>& urls) {
      window_->emit(config::kDeepLinkEvent, nlohmann::ordered_json(urls));
    });
  }

  static void on_startup(GApplication* application, gpointer self) {
    gtk::install_app_actions(GTK_APPLICATION(application), G_CALLBACK(on_quit), self);
    // A session that ends asks with SIGTERM; the window still gets to remember its place.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer app) -> gboolean {
          on_quit(nullptr, nullptr, app);
          g_application_quit(G_APPLICATION(static_cast<Application*>(app)->application_.get()));
          return G_SOURCE_CONTINUE;
        },
        self);
  }

  // Ctrl+Q ends the application as closing the window does: the window remembers its place
  // and goes, and with the last window the application.
  static void on_quit(GSimpleAction*, GVariant*, gpointer self) {
    auto* app = static_cast<Application*>(self);
    if (app->window_) app->window_->close();
  }

  static void on_activate(GApplication*, gpointer self) {
    auto* app = static_cast<Application*>(self);
    mark_startup("application-activated");
    app->ensure_window();
    app->window_->present();
  }

  // tavelo: links, from this launch or handed over by a later one.
  static void on_open(GApplication*, GFile** files, gint count, gchar*, gpointer self) {
    auto* app = static_cast<Application*>(self);
    // The window comes first so that the announcer is in place when receive runs. A page that is
    // not listening yet can still fetch the links, since DeepLinks keeps the latest set.
    app->ensure_window();
    std::vector<std::string> urls;
    for (gint i = 0; i < count; ++i) {
      // g_file_get_uri returns a new string on each pass, freed at the end of the loop body.
      g_autofree char* uri = g_file_get_uri(files[i]);
      if (uri != nullptr) urls.emplace_back(uri);
    }
    app->deep_links_.receive(urls);
    app->window_->present();
  }

  AppContext context_;
  oauth::OAuthStateStore oauth_state_;
  DeepLinks deep_links_;
  gtk::GObjectPtr<GtkApplication> application_;
  std::unique_ptr<gtk::MainWindow> window_;
};

}  // namespace

int run(int argc, char** argv) {
  // Exit statuses differ by stage: 2 for refused switches, 101 for a bad context and 1 when no
  // display opens.
  auto options =
      read_launch_options(argc, argv, std::getenv("TAVELO_DEV"), development_switches_allowed());
  if (!options) {
    std::fprintf(stderr, "tavelo: %s\n", options.error().c_str());
    return 2;
  }
  if (options->report_first_paint) report_startup_marks();
  auto context = build_app_context(*options);
  if (!context) {
    std::fprintf(stderr, "tavelo: cannot build the application context: %s\n",
                 context.error().c_str());
    return 101;
  }
  if (!gtk_init_check(&argc, &argv)) fatal("cannot open the display");
  mark_startup("gtk-ready");
  Application application(std::move(*context));
  return application.run(argc, argv);
}

}  // namespace tavelo::app
