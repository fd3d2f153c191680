#include "platform/gtk/first_paint_probe.hpp"

#include <cstdio>

#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

constexpr const char* kProbe = R"JS(
  return await new Promise((resolve) => {
    const done = (start) => resolve(performance.timeOrigin + start);
    const frame = () => requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));
    const painted = performance.getEntriesByName('first-contentful-paint');
    if (painted.length) return done(painted[0].startTime);
    if (typeof PerformanceObserver !== 'function' ||
        !(PerformanceObserver.supportedEntryTypes || []).includes('paint')) return frame();
    new PerformanceObserver((list, observer) => {
      const entry = list.getEntriesByName('first-contentful-paint')[0];
      if (entry) { observer.disconnect(); done(entry.startTime); }
    }).observe({ type: 'paint', buffered: true });
  });
)JS";

void on_probe_done(GObject* web_view, GAsyncResult* result, gpointer) {
  g_autoptr(GError) error = nullptr;
  auto value = adopt(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(web_view), result, &error));
  if (!value) {
    std::fprintf(stderr, "first-paint probe failed: %s\n", error->message);
    return;
  }
  std::printf("first-paint %.3f\n", jsc_value_to_double(value.get()));
  std::fflush(stdout);
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(web_view, reinterpret_cast<gpointer>(on_load_changed),
                                       nullptr);
  webkit_web_view_call_async_javascript_function(web_view, kProbe, -1, nullptr, nullptr, nullptr,
                                                 nullptr, on_probe_done, nullptr);
}

}  // namespace

void report_first_paint(WebKitWebView* web_view) {
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace tavelo::gtk
