#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/app_context.hpp"

namespace tavelo::app {

// Whether this build accepts the development switches (--dev, TAVELO_DEV=1, --automation).
// Product builds refuse them: they would hand the native bridge to whatever listens on the
// development port, or the window to remote control.
bool development_switches_allowed();

// The options the host takes besides tavelo: links, read before GTK starts. `dev_variable` is
// the value of TAVELO_DEV, if set. A development switch is an error unless `switches_allowed`.
std::expected<LaunchOptions, std::string> read_launch_options(int argc, const char* const* argv,
                                                              const char* dev_variable,
                                                              bool switches_allowed);

}  // namespace tavelo::app
