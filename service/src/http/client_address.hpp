#pragma once

// Who sent a request, for limits counted per client: the connection's peer, unless that peer is
// a trusted reverse proxy, whose X-Forwarded-For then names the client.

#include <httplib.h>

#include <string>

#include "settings.hpp"

namespace tavelo::http {

// Walks X-Forwarded-For from its right end, past every trusted proxy, to the first address a
// trusted hop vouches for; an entry that is not an address stops the walk at the hop before it.
std::string client_address(const httplib::Request& req, const Settings& settings);

}  // namespace tavelo::http
