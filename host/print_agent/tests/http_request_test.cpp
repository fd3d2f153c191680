/*
 * Tests the parsing of a request head and the questions asked of it afterwards: header lookup,
 * body length and whether the client waits for a 100 answer. Parsing checks form only, so a bad
 * Content-Length still gives a request and shows up when the length is asked for.
 */
#include "http_request.hpp"

#include <gtest/gtest.h>

namespace tavelo::print_agent {
namespace {

TEST(HttpRequestHead, ParsesRequestLineAndHeadersInOrder) {
  const auto request = parse_request_head(
      "POST /v1/print?copy=2 HTTP/1.1\r\nHost: 127.0.0.1:47821\r\nORIGIN:  http://localhost:5173 "
      "\r\norigin: http://evil.example\r\nContent-Length: 12\r\nExpect: 100-Continue");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->target, "/v1/print?copy=2");
  // Both Origin headers are kept and counted. Lookup ignores case and returns the first one, with
  // the blanks around its value removed.
  EXPECT_EQ(request->headers.size(), 5u);
  EXPECT_EQ(header_value(*request, "Origin"), "http://localhost:5173");
  EXPECT_EQ(declared_body_length(*request), 12u);
  EXPECT_TRUE(expects_continue(*request));
  EXPECT_EQ(header_value(*request, "cookie"), std::nullopt);
}

TEST(HttpRequestHead, RefusesWhatIsNotAnHttp1RequestHead) {
  for (const char* head :
       {"", "GET /v1/status", "GET  HTTP/1.1", "GET /a b HTTP/1.1", "GET /v1/status HTTP/2.0",
        "G(T /v1/status HTTP/1.1", "GET /v1/status HTTP/1.1\r\nno colon here",
        "GET /v1/status HTTP/1.1\r\nbad name: x"}) {
    EXPECT_FALSE(parse_request_head(head).has_value()) << head;
  }
  // Version 1.0 and a bare line feed are accepted, unlike the 2.0 above.
  EXPECT_TRUE(parse_request_head("GET /v1/status HTTP/1.0\nAccept: */*").has_value());
}

TEST(HttpRequestHead, BodyLengthMustBeADecimalNumber) {
  // The last value does not fit in 64 bits and must be refused, not wrapped to a smaller length.
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1x", std::nullopt},
      {"0", 0},
      {"131072", 131072},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    const auto request =
        parse_request_head(std::string("POST / HTTP/1.1\r\nContent-Length: ") + value);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(declared_body_length(*request), expected) << value;
  }
  // A missing header means an empty body, so the length is 0 and not an empty optional.
  EXPECT_EQ(declared_body_length(*parse_request_head("GET / HTTP/1.1")), 0u);
}

}  // namespace
}  // namespace tavelo::print_agent
