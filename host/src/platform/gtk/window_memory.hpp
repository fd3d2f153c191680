#pragma once

#include <gtk/gtk.h>

#include <filesystem>

#include "app/window_state.hpp"

namespace tavelo::gtk {

// Remembers the main window's size, position and maximised state in the per-user
// configuration directory ($XDG_CONFIG_HOME/<identifier>/window.json) and puts the window back
// there at the next start. Follows the window while it lives; `save` writes what it saw.
class WindowMemory {
 public:
  explicit WindowMemory(GtkWindow* window);
  WindowMemory(const WindowMemory&) = delete;
  WindowMemory& operator=(const WindowMemory&) = delete;

  // Applies the saved state, if any; call before the window is first shown.
  void restore();
  void save() const;

 private:
  void capture();
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static void on_unmap(GtkWidget*, gpointer self);
  static void on_first_map(GtkWidget*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);

  std::filesystem::path file_;
  GtkWindow* window_;
  app::WindowState state_;
};

}  // namespace tavelo::gtk
