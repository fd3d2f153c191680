#pragma once

#include <gtk/gtk.h>

namespace tavelo::gtk {

// The window's title bar with the application menu: "Tentang Tavelo" (app.about) and "Keluar"
// (app.quit, Ctrl+Q).
GtkWidget* make_header_bar(const char* title);

// Registers app.quit (Ctrl+Q), whose "activate" runs `on_quit` with `data`, and app.about.
void install_app_actions(GtkApplication* application, GCallback on_quit, gpointer data);

// The about dialog: product name, version, authors.
void show_about(GtkWindow* parent);

}  // namespace tavelo::gtk
