/*
 * Answers the web view's requests for the app scheme from the asset table. register_app_scheme
 * gives WebKit the table as the handler's data, and answer_request looks up the path, wraps the
 * body in a stream and finishes the request with status, type and headers. The table is passed by
 * address, so it must outlive the handler's registration.
 */
#include "platform/gtk/scheme_handler.hpp"

#include <chrono>
#include <memory>
#include <string>

#include "app/app_config.hpp"
#include "app/startup_marks.hpp"
#include "assets/asset_resolver.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

// Hands the decompressed bytes to the response without copying them.
GBytes* bytes_taking(std::string body) {
  // Moving the string to the heap fixes the address of its characters, even for a short string
  // stored inside the object itself. The free function below deletes it once the last reference to
  // the bytes is gone.
  auto owned = std::make_unique<std::string>(std::move(body));
  const auto* data = owned->data();
  const auto size = owned->size();
  return g_bytes_new_with_free_func(
      data, size,
      [](gpointer text) { std::unique_ptr<std::string>(static_cast<std::string*>(text)); },
      owned.release());
}

void answer_request(WebKitURISchemeRequest* request, gpointer table) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto started = std::chrono::steady_clock::now();
  assets::ServedAsset asset =
      assets::serve_asset(*static_cast<const assets::AssetTable*>(table), path ? path : "");
  if (app::startup_marks_reported()) {
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    // The detail reads, for example, "/index.html bytes=120 decode_ms=0.400000"; the time covers
    // the whole serve_asset call.
    app::mark_startup("asset-served", std::string(path ? path : "") +
                                          " bytes=" + std::to_string(asset.body.size()) +
                                          " decode_ms=" + std::to_string(took.count()));
  }
  // Read before the body is moved out on the next line.
  const auto size = static_cast<gint64>(asset.body.size());
  GBytes* bytes = bytes_taking(std::move(asset.body));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference to the bytes.
  g_bytes_unref(bytes);
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(asset.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), asset.content_type.c_str());
  // The page sees the type in the response headers too (fetch, the module loader).
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset.content_type.c_str());
  // The response takes ownership of the headers, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const assets::AssetTable& table) {
  const std::string scheme(config::kAppScheme);
  // The const is cast away only to fit the untyped data pointer; answer_request reads the table as
  // const again.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request,
                                         const_cast<assets::AssetTable*>(&table), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace tavelo::gtk
