#include "platform/gtk/window_memory.hpp"

#include <fstream>
#include <iterator>

#include "app/app_config.hpp"

namespace tavelo::gtk {

WindowMemory::WindowMemory(GtkWindow* window)
    : file_(std::filesystem::path(g_get_user_config_dir()) / config::kIdentifier / "window.json"),
      window_(window) {
  state_.width = config::kMainWindowWidth;
  state_.height = config::kMainWindowHeight;
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "unmap", G_CALLBACK(on_unmap), this);
}

void WindowMemory::restore() {
  std::ifstream file(file_);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto saved = app::parse_window_state(text);
  if (!saved) return;
  state_ = *saved;
  gtk_window_set_default_size(window_, state_.width, state_.height);
  if (state_.maximized) gtk_window_maximize(window_);
  // Placed once shown: a move before then is overridden when the window is first mapped.
  if (state_.x && state_.y) {
    g_signal_connect(window_, "map", G_CALLBACK(on_first_map), this);
  }
}

void WindowMemory::on_first_map(GtkWidget*, gpointer self) {
  auto* memory = static_cast<WindowMemory*>(self);
  g_signal_handlers_disconnect_by_func(memory->window_, reinterpret_cast<gpointer>(on_first_map),
                                       self);
  gtk_window_move(memory->window_, *memory->state_.x, *memory->state_.y);
}

void WindowMemory::save() const {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // Written beside and renamed, so a crash mid-write leaves the previous state.
  const std::filesystem::path partial = file_.string() + ".part";
  {
    std::ofstream file(partial, std::ios::trunc);
    file << app::window_state_text(state_);
    if (!file.flush()) return;
  }
  std::filesystem::rename(partial, file_, ignored);
}

void WindowMemory::capture() {
  // A maximised window keeps the size it returns to when it is restored.
  if (state_.maximized || !gtk_widget_get_realized(GTK_WIDGET(window_))) return;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  gtk_window_get_size(window_, &width, &height);
  gtk_window_get_position(window_, &x, &y);
  state_.width = width;
  state_.height = height;
  state_.x = x;
  state_.y = y;
}

gboolean WindowMemory::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  static_cast<WindowMemory*>(self)->capture();
  return FALSE;
}

void WindowMemory::on_unmap(GtkWidget*, gpointer self) {
  // The last moment the window still knows where it is: closing hides it before it goes.
  static_cast<WindowMemory*>(self)->capture();
}

gboolean WindowMemory::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* memory = static_cast<WindowMemory*>(self);
  memory->state_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  return FALSE;
}

}  // namespace tavelo::gtk
