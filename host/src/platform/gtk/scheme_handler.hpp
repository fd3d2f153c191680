#pragma once

#include <webkit2/webkit2.h>

#include "assets/asset_table.hpp"

namespace tavelo::gtk {

// Serves the asset table under the app origin, registered as a secure and CORS-enabled
// scheme so the client gets storage, locks and cross-origin requests like an https page.
void register_app_scheme(WebKitWebContext* context, const assets::AssetTable& table);

}  // namespace tavelo::gtk
