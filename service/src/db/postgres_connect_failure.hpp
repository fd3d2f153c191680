#pragma once

#include <string>
#include <string_view>

namespace tavelo::db {

// Why a connection to the database at `url` failed, for the service's log: a fixed explanation
// picked by libpq's `message`, with the host, port and database name when the URL parses into
// plain ones. Neither the URL nor libpq's text is ever part of it: a malformed URL puts pieces
// of its password into libpq's messages (as a host name, a port, an "invalid token").
std::string connect_failure(const std::string& url, std::string_view message);

}  // namespace tavelo::db
