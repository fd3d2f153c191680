#pragma once

#include "bridge/call_result.hpp"

namespace tavelo::gtk {

// Runs work on GLib's worker pool and replies on the main loop, which keeps the window
// responsive while a command blocks.
bridge::BlockingRunner glib_blocking_runner();

}  // namespace tavelo::gtk
