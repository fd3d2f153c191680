/*
 * Adds both headers after routing to HTML answers only; the prefix test also accepts a type
 * followed by a charset.
 */
#include "http/frame_guard.hpp"

namespace tavelo::http {

void refuse_framing(httplib::Server& server) {
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.get_header_value("Content-Type").starts_with("text/html")) return;
    res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
    res.set_header("X-Frame-Options", "DENY");
  });
}

}  // namespace tavelo::http
