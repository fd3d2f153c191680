#pragma once

#include <string_view>

namespace tavelo::bridge {

// Name of the WebKit script message handler the page script posts to.
inline constexpr std::string_view kMessageHandlerName = "tavelo";

// Injected at document start into the top frame, before any page script: the bridge object
// `window.__TAVELO__`, the host markers and the link handler that sends links meant for a
// new window to the desktop's default handler.
std::string_view bridge_script();

}  // namespace tavelo::bridge
