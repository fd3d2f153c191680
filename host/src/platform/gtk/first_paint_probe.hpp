#pragma once

#include <webkit2/webkit2.h>

namespace tavelo::gtk {

// Start-up measurement: once the first page has loaded, prints one line
// "first-paint <epoch ms> " with the wall-clock time of the page's first contentful paint
// (or of the first frame after load when no paint entry is exposed) to standard output, then
// one line "startup-timeline <json>" with the page's navigation phases.
void report_first_paint(WebKitWebView* web_view);

}  // namespace tavelo::gtk
