/*
 * Builds the title bar with its menu and registers the actions behind the menu entries. The two
 * are tied by name only: the entries say "app.about" and "app.quit", and GTK looks up "about" and
 * "quit" among the application's actions. Renaming one side alone leaves an entry that does
 * nothing.
 */
#include "platform/gtk/app_menu.hpp"

#include <string>

#include "app/app_config.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

GtkWindow* active_window(GApplication* application) {
  return gtk_application_get_active_window(GTK_APPLICATION(application));
}

}  // namespace

// The bar comes back with a floating reference, which the container it is placed in takes over.
GtkWidget* make_header_bar(const char* title) {
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title);
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  auto menu = adopt(g_menu_new());
  g_menu_append(menu.get(), "Tentang Tavelo", "app.about");
  g_menu_append(menu.get(), "Keluar", "app.quit");
  GtkWidget* button = gtk_menu_button_new();
  // The button takes its own reference to the menu model, so the menu outlives the local holder.
  gtk_menu_button_set_menu_model(GTK_MENU_BUTTON(button), G_MENU_MODEL(menu.get()));
  gtk_button_set_image(GTK_BUTTON(button),
                       gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_BUTTON));
  gtk_widget_set_tooltip_text(button, "Menu");
  gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), button);
  return bar;
}

void install_app_actions(GtkApplication* application, GCallback on_quit, gpointer data) {
  auto quit_action = adopt(g_simple_action_new("quit", nullptr));
  // `data` is passed on as a bare pointer and must stay valid for as long as the action can be
  // activated.
  g_signal_connect(quit_action.get(), "activate", on_quit, data);
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(quit_action.get()));

  auto about_action = adopt(g_simple_action_new("about", nullptr));
  // The plus turns the lambda into a plain function pointer for the cast. Such a lambda cannot
  // capture, so the application arrives as the signal's user data.
  g_signal_connect(about_action.get(), "activate",
                   G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer app) {
                     show_about(active_window(G_APPLICATION(app)));
                   }),
                   application);
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(about_action.get()));

  const char* const quit_keys[] = {"<Primary>q", nullptr};
  gtk_application_set_accels_for_action(application, "app.quit", quit_keys);
}

// `parent` may be null, as when the application has no active window; the dialog then has no
// parent window.
void show_about(GtkWindow* parent) {
  const std::string version(config::kVersion);
  const std::string authors_text(config::kAuthors);
  // GTK finds the end of this array by its closing nullptr, just as the property list below needs
  // one.
  const char* authors[] = {authors_text.c_str(), nullptr};
  const std::string icon(config::kIdentifier);
  gtk_show_about_dialog(parent, "title", "Tentang Tavelo", "program-name", "Tavelo", "version",
                        version.c_str(), "comments", "Kasir dan pembukuan untuk toko kecil.",
                        "authors", authors, "logo-icon-name", icon.c_str(), nullptr);
}

}  // namespace tavelo::gtk
