/*
 * Carries calls from the page to the dispatcher and events back to the page. install injects one
 * script into the bridge's own world and one into the page's world, then listens for messages;
 * on_message checks and parses a message and dispatches it with a reply that may be answered after
 * the handler has returned. emit goes the other way by running a script in the bridge world.
 * install has to come before emit, which does nothing while no web view is set.
 */
#include "platform/gtk/page_bridge.hpp"

#include <memory>

#include "bridge/bridge_script.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

using nlohmann::json;

// Replaces invalid UTF-8 with U+FFFD, where the default error handler would throw.
std::string to_json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

struct ReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const {
    webkit_script_message_reply_unref(reply);
  }
};

// Answers the page's promise; the JSON result travels as text and is parsed by the page.
bridge::Reply make_reply(JSCValue* message, WebKitScriptMessageReply* reply) {
  // The context is borrowed from the message, so it is retained for building the result later.
  // Both references sit in shared pointers, which lets the closure be copied.
  auto context = retain(jsc_value_get_context(message));
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                 ReplyUnref{});
  auto shared_context = std::shared_ptr<JSCContext>(std::move(context));
  return [held, shared_context](bridge::CallResult result) {
    if (!result) {
      webkit_script_message_reply_return_error_message(held.get(), result.error().c_str());
      return;
    }
    auto value = adopt(jsc_value_new_string(shared_context.get(), to_json_text(*result).c_str()));
    webkit_script_message_reply_return_value(held.get(), value.get());
  };
}

}  // namespace

PageBridge::PageBridge(std::vector<std::string> trusted_origins, bridge::Dispatcher& dispatcher)
    : trusted_origins_(std::move(trusted_origins)), dispatcher_(dispatcher) {}

void PageBridge::install(WebKitUserContentManager* content_manager, WebKitWebView* web_view) {
  web_view_ = web_view;
  std::vector<std::string> patterns;
  for (const auto& origin : trusted_origins_) patterns.push_back(bridge::injection_pattern(origin));
  // Pointers are taken only once patterns is complete, because growing it could move the strings
  // and leave the pointers dangling. WebKit expects the list to end in a null pointer.
  std::vector<const char*> allow_list;
  for (const auto& pattern : patterns) allow_list.push_back(pattern.c_str());
  allow_list.push_back(nullptr);

  const std::string world(bridge::kBridgeWorldName);
  const std::string bridge_source = bridge::bridge_world_script(trusted_origins_);
  const std::string page_source(bridge::page_world_script());
  const UserScriptPtr scripts[] = {
      UserScriptPtr(webkit_user_script_new_for_world(
          bridge_source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), allow_list.data(), nullptr)),
      UserScriptPtr(webkit_user_script_new(
          page_source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list.data(), nullptr)),
  };
  // The content manager takes its own references, so the local ones can be released when install
  // returns.
  for (const auto& script : scripts)
    webkit_user_content_manager_add_script(content_manager, script.get());

  const std::string name(bridge::kMessageHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_manager, name.c_str(), world.c_str());
  // The handler name is the signal's detail, so on_message hears only messages posted to that
  // handler.
  const std::string signal = "script-message-with-reply-received::" + name;
  g_signal_connect(content_manager, signal.c_str(), G_CALLBACK(on_message), this);
}

gboolean PageBridge::on_message(WebKitUserContentManager*, JSCValue* message,
                                WebKitScriptMessageReply* reply, gpointer self) {
  auto* bridge = static_cast<PageBridge*>(self);
  bridge::Reply answer = make_reply(message, reply);
  if (!jsc_value_is_string(message)) {
    answer(std::unexpected(std::string("malformed bridge call")));
    return TRUE;
  }
  g_autofree char* text = jsc_value_to_string(message);
  // With exceptions off, text that is not JSON yields a discarded value, which the test below
  // catches.
  const json call = json::parse(text, nullptr, false);
  // The order matters: contains comes before the indexing, because a const json must not be
  // indexed with a missing key. Both [] and {"cmd":5} are refused here.
  if (call.is_discarded() || !call.is_object() || !call.contains("cmd") ||
      !call["cmd"].is_string()) {
    answer(std::unexpected(std::string("malformed bridge call")));
    return TRUE;
  }
  // A call such as {"cmd":"app:name"} is dispatched with {} as its arguments.
  const json args = call.contains("args") ? call["args"] : json::object();
  bridge->dispatcher_.dispatch(call["cmd"].get<std::string>(), args, std::move(answer));
  return TRUE;
}

void PageBridge::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  if (web_view_ == nullptr) return;
  // Delivered through the bridge world, which exists only in the app's own top document, so
  // a deep link's token never reaches a page of another origin.
  const std::string script = bridge::event_delivery_script(
      to_json_text(nlohmann::ordered_json(event)), to_json_text(payload));
  const std::string world(bridge::kBridgeWorldName);
  // No callback is given, so a delivery that fails in the page goes unnoticed here.
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), -1, world.c_str(), nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace tavelo::gtk
