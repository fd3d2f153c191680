// Baseline of the start-up benchmark: a bare GTK window with a WebKitGTK web view that loads a
// one-line document from a custom scheme, with the same rendering settings as the host. It
// prints the same start-up marks as the host, for the breakdown.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "app/startup_marks.hpp"
#include "platform/gtk/first_paint_probe.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/rendering_settings.hpp"

namespace {

constexpr char kDocument[] = "<!doctype html><title>bare</title><p>bare web view</p>";

void answer(WebKitURISchemeRequest* request, gpointer) {
  auto stream = tavelo::gtk::adopt(
      g_memory_input_stream_new_from_data(kDocument, std::strlen(kDocument), nullptr));
  webkit_uri_scheme_request_finish(request, stream.get(), std::strlen(kDocument), "text/html");
}

}  // namespace

int main(int argc, char** argv) {
  tavelo::app::report_startup_marks();
  tavelo::app::mark_startup("process-entered");
  gtk_init(&argc, &argv);
  tavelo::app::mark_startup("gtk-ready");
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare", answer, nullptr, nullptr);
  auto settings = tavelo::gtk::adopt(webkit_settings_new());
  tavelo::gtk::apply_rendering_settings(settings.get());
  auto* web_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_settings(settings.get()));
  tavelo::app::mark_startup("web-view-created");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  tavelo::gtk::report_first_paint(web_view);
  gtk_widget_show_all(window);
  tavelo::app::mark_startup("window-shown");
  webkit_web_view_load_uri(web_view, "bare://localhost/");
  gtk_main();
  return 0;
}
