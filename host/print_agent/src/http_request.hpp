#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The part of HTTP/1.1 the print agent needs: one request head, parsed, and its body.
namespace tavelo::print_agent {

struct HttpRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string body;
};

// Parses a request line and header lines, `head` ending before the empty line.
// Nothing when the head is not HTTP/1.x.
std::optional<HttpRequest> parse_request_head(std::string_view head);

// The first header whose name matches ignoring ASCII case.
std::optional<std::string_view> header_value(const HttpRequest& request, std::string_view name);

// The declared body length: 0 without the header, nothing when the header is not a number.
std::optional<std::size_t> declared_body_length(const HttpRequest& request);

// How the body is delimited: by its declared length, or in chunks.
struct BodyFraming {
  bool chunked = false;
  std::size_t length = 0;  // the declared length when not chunked
};

// Chunked when "Transfer-Encoding" is "chunked" (which overrides any length), else the
// declared length. Nothing for an unreadable length or another transfer coding.
std::optional<BodyFraming> body_framing(const HttpRequest& request);

// Whether the client waits for "100 Continue" before sending the body.
bool expects_continue(const HttpRequest& request);

}  // namespace tavelo::print_agent
