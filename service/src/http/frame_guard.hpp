#pragma once

#include <httplib.h>

namespace tavelo::http {

// Pages of the service (the client and with it the approval of outside AI applications, the
// sign-in stand-in) may not be shown inside another site's frame, where a page laid over them
// could trick a signed-in user into clicking.
void refuse_framing(httplib::Server& server);

}  // namespace tavelo::http
