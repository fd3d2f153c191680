/*
 * Measures start-up from inside the page. The load-changed handler waits for a load to finish,
 * disconnects itself and runs an asynchronous script in the page; when that script's promise
 * settles, the callback prints the measured times to stdout, or the failure to stderr. The steps
 * are chained by WebKit's callbacks, so the main loop keeps running in between.
 */
#include "platform/gtk/first_paint_probe.hpp"

#include <cstdio>

#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

// Resolves with the paint time and the navigation's phases before it (epoch milliseconds),
// for the start-up breakdown. The assets' fetches are the host's own marks: resource timing
// leaves out the app's scheme.
constexpr const char* kProbe = R"JS(
  const at = (start) => performance.timeOrigin + start;
  const painted = await new Promise((resolve) => {
    const frame = () => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    const entries = performance.getEntriesByName('first-contentful-paint');
    if (entries.length) return resolve(entries[0].startTime);
    if (typeof PerformanceObserver !== 'function' ||
        !(PerformanceObserver.supportedEntryTypes || []).includes('paint')) return frame();
    new PerformanceObserver((list, observer) => {
      const entry = list.getEntriesByName('first-contentful-paint')[0];
      if (entry) { observer.disconnect(); resolve(entry.startTime); }
    }).observe({ type: 'paint', buffered: true });
  });
  // A screen that is still loading is not the first screen, nor is the empty moment between
  // two loading screens: the paint that counts is the first with text and no busy region.
  const shownScreen = () =>
    document.querySelector('[aria-busy="true"]') === null && document.body.innerText.trim() !== '';
  const shown = shownScreen() ? painted : await new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (!shownScreen()) return;
      observer.disconnect();
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    });
    observer.observe(document, {
      subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['aria-busy'],
    });
  });
  const navigation = performance.getEntriesByType('navigation')[0];
  const phases = navigation ? {
    'navigation-start': at(navigation.startTime),
    'document-received': at(navigation.responseEnd),
    'dom-content-loaded': at(navigation.domContentLoadedEventEnd),
    'load-finished': at(navigation.loadEventEnd),
    'first-contentful-paint': at(painted),
  } : {};
  return {
    paint: at(shown),
    phases,
    // Which screen that paint showed, so a reader can tell it from a loading screen.
    screen: { path: location.pathname, text: document.body.innerText.slice(0, 500) },
  };
)JS";

void on_probe_done(GObject* web_view, GAsyncResult* result, gpointer) {
  g_autoptr(GError) error = nullptr;
  auto value = adopt(webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(web_view), result, &error));
  // A null value means the script failed, and error then says why. Stdout gets neither line in
  // that case.
  if (!value) {
    std::fprintf(stderr, "first-paint probe failed: %s\n", error->message);
    return;
  }
  auto paint = adopt(jsc_value_object_get_property(value.get(), "paint"));
  g_autofree char* timeline = jsc_value_to_json(value.get(), 0);
  // The paint time has three decimals, so 1700000000123.4 is printed as "first-paint
  // 1700000000123.400". The second line carries the script's whole result, so it holds paint and
  // screen besides the phases.
  std::printf("first-paint %.3f\nstartup-timeline %s\n", jsc_value_to_double(paint.get()),
              timeline != nullptr ? timeline : "{}");
  // Piped stdout is block-buffered, so without the flush the lines could sit in the buffer until
  // exit.
  std::fflush(stdout);
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  // The signal also fires for the earlier stages of a load.
  if (event != WEBKIT_LOAD_FINISHED) return;
  // Later loads are not measured. The null data has to match the data given at connect, or the
  // handler would stay connected.
  g_signal_handlers_disconnect_by_func(web_view, reinterpret_cast<gpointer>(on_load_changed),
                                       nullptr);
  // The text runs as the body of an async function, which is why it can use await and return at
  // its top level.
  webkit_web_view_call_async_javascript_function(web_view, kProbe, -1, nullptr, nullptr, nullptr,
                                                 nullptr, on_probe_done, nullptr);
}

}  // namespace

void report_first_paint(WebKitWebView* web_view) {
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace tavelo::gtk
