/*
 * Turns the launch options and the compiled-in configuration into the context the application is
 * built from, refusing an identifier or entry address that GLib finds malformed before any window
 * exists.
 */
#include "app/app_context.hpp"

#include <gio/gio.h>

#include "app/app_config.hpp"

namespace tavelo::app {

std::expected<AppContext, std::string> build_app_context(const LaunchOptions& options) {
  AppContext context;
  context.application_id = std::string(config::kIdentifier);
  if (!g_application_id_is_valid(context.application_id.c_str())) {
    return std::unexpected("invalid application identifier " + context.application_id);
  }
  context.entry_url =
      options.dev ? std::string(config::kDevServerOrigin) + "/" : std::string(config::kEntryUrl);
  if (!g_uri_is_valid(context.entry_url.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    return std::unexpected("invalid entry document address " + context.entry_url);
  }
  // The origin of the entry document has to be in this list, or its page gets no bridge; a
  // development launch therefore trusts two origins.
  context.trusted_origins.emplace_back(config::kAppOrigin);
  if (options.dev) context.trusted_origins.emplace_back(config::kDevServerOrigin);
  context.options = options;
  return context;
}

}  // namespace tavelo::app
