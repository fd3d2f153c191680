#pragma once

#include <webkit2/webkit2.h>

namespace tavelo::gtk {

// The web view renders without hardware acceleration: a point-of-sale screen gains nothing
// from GPU compositing, while it costs memory, start-up time and exposes the window to
// faulty GL drivers on the low-end machines shops use.
inline void apply_rendering_settings(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace tavelo::gtk
