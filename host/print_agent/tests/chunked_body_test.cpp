/*
 * Checks the decoding of chunked HTTP bodies and the choice between a chunked body and one of
 * declared length. Decoder cases run through two fresh decoders, one fed the wire bytes in a
 * single call and one fed a byte per call, since a socket may split a body anywhere and the
 * outcome must be the same. Status and body are compared together, because bytes decoded before a
 * cut or an error stay readable: "5\r\nhel" asks for more with "hel" already in the body.
 */
#include "chunked_body.hpp"

#include <gtest/gtest.h>

#include "http_request.hpp"

namespace tavelo::print_agent {
namespace {

using Status = ChunkedBody::Status;

struct ChunkCase {
  const char* what;
  std::string wire;
  Status status;
  std::string body;
};

TEST(ChunkedBody, DecodesTheChunksWhetherTheyArriveAtOnceOrByteByByte) {
  const ChunkCase cases[] = {
      {"one chunk", "5\r\nhello\r\n0\r\n\r\n", Status::complete, "hello"},
      {"extensions and a trailer", "5;name=v\r\nhello\r\n6 ; x\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n",
       Status::complete, "hello world"},
      {"capital hex digits", "A\r\n0123456789\r\n0\r\n\r\n", Status::complete, "0123456789"},
      {"bare line feeds", "3\nabc\n0\n\n", Status::complete, "abc"},
      {"bytes after the end", "1\r\nx\r\n0\r\n\r\nGET / HTTP/1.1", Status::complete, "x"},
      {"cut in a chunk", "5\r\nhel", Status::need_more, "hel"},
      {"no last chunk yet", "2\r\nab\r\n", Status::need_more, "ab"},
      {"size not hexadecimal", "x\r\n", Status::malformed, ""},
      {"negative size", "-1\r\nx\r\n", Status::malformed, ""},
      {"empty size line", "\r\n", Status::malformed, ""},
      {"size with 0x", "0x2\r\nab\r\n0\r\n\r\n", Status::malformed, ""},
      {"chunk longer than its size", "2\r\nabc\r\n0\r\n\r\n", Status::malformed, "ab"},
      {"size beyond any length", "ffffffffffffffffffffff\r\n", Status::malformed, ""},
      {"over the limit in one chunk", "11\r\n", Status::too_large, ""},
      {"over the limit in two chunks", "8\r\n01234567\r\n9\r\n", Status::too_large, "01234567"},
      {"exactly the limit", "10\r\n0123456789abcdef\r\n0\r\n\r\n", Status::complete,
       "0123456789abcdef"},
  };
  // Sizes on the wire are hexadecimal, so "11" announces 17 bytes and is refused from its size
  // line alone, before data arrives. The limit counts the whole body: 8 and then 9 make 17, and
  // the first 8 bytes remain. "10" is exactly 16 and passes.
  constexpr std::size_t kLimit = 16;
  for (const ChunkCase& c : cases) {
    ChunkedBody whole(kLimit);
    EXPECT_EQ(whole.feed(c.wire), c.status) << c.what;
    EXPECT_EQ(whole.body(), c.body) << c.what;

    ChunkedBody pieces(kLimit);
    Status status = Status::need_more;
    for (const char byte : c.wire) {
      status = pieces.feed(std::string_view(&byte, 1));
      // Feeding stops at the first final status, so in the case with bytes after the end the
      // decoder does not see the "GET" here, while the single call above gets it too.
      if (status != Status::need_more) break;
    }
    EXPECT_EQ(status, c.status) << c.what << " (byte by byte)";
    EXPECT_EQ(pieces.body(), c.body) << c.what << " (byte by byte)";
  }
}

TEST(BodyFraming, ChunkedOverridesTheLengthAndOtherCodingsAreRefused) {
  struct FramingCase {
    const char* headers;
    // An empty optional means that the framing is refused, which differs from an accepted body of
    // length 0.
    std::optional<BodyFraming> expected;
  };
  const FramingCase cases[] = {
      {"", BodyFraming{.chunked = false, .length = 0}},
      {"Content-Length: 12\r\n", BodyFraming{.chunked = false, .length = 12}},
      {"Transfer-Encoding: chunked\r\n", BodyFraming{.chunked = true, .length = 0}},
      {"Content-Length: 5\r\nTransfer-Encoding: Chunked\r\n",
       BodyFraming{.chunked = true, .length = 0}},
      {"Transfer-Encoding: gzip, chunked\r\n", std::nullopt},
      {"Transfer-Encoding: identity\r\n", std::nullopt},
      {"Content-Length: ten\r\n", std::nullopt},
  };
  for (const auto& [headers, expected] : cases) {
    const auto request = parse_request_head(std::string("POST /v1/print HTTP/1.1\r\n") + headers);
    ASSERT_TRUE(request.has_value()) << headers;
    const std::optional<BodyFraming> framing = body_framing(*request);
    ASSERT_EQ(framing.has_value(), expected.has_value()) << headers;
    // Both sides are known to be empty here, so there is no framing to compare.
    if (!expected) continue;
    EXPECT_EQ(framing->chunked, expected->chunked) << headers;
    EXPECT_EQ(framing->length, expected->length) << headers;
  }
}

}  // namespace
}  // namespace tavelo::print_agent
