#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace tavelo::http {

// Answers preflights and marks answers to the allowed origins as readable with credentials.
void install_cors(httplib::Server& server, std::vector<std::string> allowed_origins);

bool origin_allowed(const std::vector<std::string>& allowed_origins, const std::string& origin);

}  // namespace tavelo::http
