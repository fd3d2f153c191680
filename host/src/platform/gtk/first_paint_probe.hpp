#pragma once

#include <webkit2/webkit2.h>

namespace tavelo::gtk {

// Start-up measurement: once the first page has loaded, prints one line
// "first-paint <epoch ms>" with the wall-clock time the page's first screen was painted: its
// first contentful paint (or the first frame after load when no paint entry is exposed), or,
// when that paint showed a loading screen (a region marked aria-busy) or nothing, the first
// frame with text and no busy region. Then one line "startup-timeline <json>" with the page's
// navigation phases.
void report_first_paint(WebKitWebView* web_view);

}  // namespace tavelo::gtk
