#pragma once

#include <string>

#include "http/router.hpp"

namespace tavelo::http {

// A file's answer: the whole file, or the one part its Range header asks for (206), or 416
// when that part lies past the end.
Reply file_reply(const httplib::Request& req, std::string content, std::string content_type);

}  // namespace tavelo::http
