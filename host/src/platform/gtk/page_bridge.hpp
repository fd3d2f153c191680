#pragma once

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/dispatcher.hpp"

namespace tavelo::gtk {

// Connects the page's bridge object to the dispatcher: injects the bridge into the top frame
// of the trusted origins only, and registers the script message handler with replies in the
// bridge's own script world, where no page or sub-frame script can post.
class PageBridge {
 public:
  PageBridge(std::vector<std::string> trusted_origins, bridge::Dispatcher& dispatcher);

  void install(WebKitUserContentManager* content_manager, WebKitWebView* web_view);

  // Delivers an event to the page's listeners.
  void emit(std::string_view event, const nlohmann::ordered_json& payload);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);

  std::vector<std::string> trusted_origins_;
  bridge::Dispatcher& dispatcher_;
  WebKitWebView* web_view_ = nullptr;
};

}  // namespace tavelo::gtk
