/*
 * Parses the head of an HTTP/1.x request and answers questions about it. parse_request_head copies
 * the method, target and headers into an HttpRequest and leaves its body empty. The other
 * functions read that request through header_value, which ignores the case of names. body_framing
 * tells the caller how to read the body, and declared_body_length supplies the length when it is
 * not chunked. Malformed input gives an empty optional.
 */
#include "http_request.hpp"

#include <algorithm>
#include <charconv>

#include "ascii_case.hpp"

namespace tavelo::print_agent {
namespace {

// The characters HTTP allows in a method or header name; spaces and colons are not among them.
bool is_token_char(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_token_char);
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Splits off the next line; lines end with CRLF (a bare LF is accepted too).
std::string_view next_line(std::string_view& rest) {
  // Without a line feed, the whole remainder is the line and `rest` becomes empty, which ends the
  // header loop of the caller.
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<HttpRequest> parse_request_head(std::string_view head) {
  std::string_view rest = head;
  const std::string_view request_line = next_line(rest);
  const std::size_t first_space = request_line.find(' ');
  const std::size_t last_space = request_line.rfind(' ');
  // The two positions are equal when there is a single space, so a part is missing. In "POST
  // /print HTTP/1.1" they are 4 and 11, which makes the target the 6 characters from position 5.
  if (first_space == std::string_view::npos || first_space == last_space) return std::nullopt;
  const std::string_view method = request_line.substr(0, first_space);
  const std::string_view target =
      request_line.substr(first_space + 1, last_space - first_space - 1);
  const std::string_view version = request_line.substr(last_space + 1);
  // Splitting at the first and last space leaves surplus spaces inside the target, so a request
  // line with more than two spaces is refused here.
  if (!is_token(method) || target.empty() || target.find(' ') != std::string_view::npos ||
      !version.starts_with("HTTP/1.")) {
    return std::nullopt;
  }
  HttpRequest request{
      .method = std::string(method), .target = std::string(target), .headers = {}, .body = {}};
  while (!rest.empty()) {
    const std::string_view line = next_line(rest);
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    // A space is not a token character, so this refuses a space before the colon as well as a
    // continuation line that starts with white space.
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return std::nullopt;
    request.headers.emplace_back(line.substr(0, colon), trim_spaces(line.substr(colon + 1)));
  }
  return request;
}

// The returned view points into `request`, which must outlive it and keep its headers unchanged.
std::optional<std::string_view> header_value(const HttpRequest& request, std::string_view name) {
  const std::string wanted = ascii_lower(name);
  for (const auto& [header, value] : request.headers) {
    if (ascii_lower(header) == wanted) return value;
  }
  return std::nullopt;
}

std::optional<std::size_t> declared_body_length(const HttpRequest& request) {
  const auto value = header_value(request, "content-length");
  if (!value) return 0;
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
  // The whole value has to be decimal digits. "12a" stops before the end, "-5" does not parse as
  // an unsigned number, and a number too big for size_t reports an error.
  if (error != std::errc() || end != value->data() + value->size() || value->empty()) {
    return std::nullopt;
  }
  return length;
}

std::optional<BodyFraming> body_framing(const HttpRequest& request) {
  // Tested first, so a content length is not even read when this header is present. The full value
  // has to be "chunked" in any case; a list such as "gzip, chunked" is refused.
  if (const auto coding = header_value(request, "transfer-encoding")) {
    if (ascii_lower(*coding) != "chunked") return std::nullopt;
    return BodyFraming{.chunked = true};
  }
  const auto length = declared_body_length(request);
  if (!length) return std::nullopt;
  return BodyFraming{.chunked = false, .length = *length};
}

bool expects_continue(const HttpRequest& request) {
  const auto value = header_value(request, "expect");
  // Compares the whole value, ignoring case; a missing header means the client is not waiting.
  return value && ascii_lower(*value) == "100-continue";
}

}  // namespace tavelo::print_agent
