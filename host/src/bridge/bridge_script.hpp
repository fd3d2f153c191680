#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavelo::bridge {

// Name of the WebKit script message handler the bridge posts to.
inline constexpr std::string_view kMessageHandlerName = "tavelo";
// The script world that alone can post to that handler. Nothing of the page runs there: the
// host injects its own script into the top frame of its trusted origins only, so sub-frames and
// pages of other origins have no way to reach native code.
inline constexpr std::string_view kBridgeWorldName = "tavelo-bridge";

// Injected into the bridge world: relays calls from the page to the handler and answers and
// events back to the page, as long as the document is the top frame of a trusted origin.
std::string bridge_world_script(const std::vector<std::string>& trusted_origins);

// Injected into the page's own world at document start, before any page script, on the same
// documents: the bridge object `window.__TAVELO__`, the host markers and the link handler that
// sends links meant for a new window to the desktop's default handler.
std::string_view page_world_script();

// The user-script URL pattern that covers an origin's documents. Patterns cannot name a port,
// so an origin with one is matched by host; the bridge world script checks the exact origin.
std::string injection_pattern(std::string_view origin);

// Evaluated in the bridge world to deliver an event to the page's listeners.
std::string event_delivery_script(std::string_view event_json, std::string_view payload_json);

}  // namespace tavelo::bridge
