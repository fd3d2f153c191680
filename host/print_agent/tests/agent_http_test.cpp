#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "agent_listener.hpp"
#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"
#include "support/raw_http.hpp"
#include "support/test_worker.hpp"

namespace tavelo::print_agent {
namespace {

using nlohmann::json;
using testing::DeviceDir;
using testing::PtyPrinter;
using testing::raw_exchange;
using testing::TestWorker;

// The origin expected in an answer when the request names none or a refused one, so a refused page
// does not find its own origin there.
constexpr const char* kFallbackOrigin = "http://localhost:4321";
// Bodies are compared as exact text, so key order matters: the keys stand in alphabetical order,
// "error" before "ok".
const std::string kNotFound = R"({"error":"Layanan cetak tidak ditemukan.","ok":false})";
const std::string kRefused = R"({"error":"Asal permintaan tidak diizinkan.","ok":false})";
const std::string kIdle = R"({"connected":false,"ok":true,"printer":null})";

struct HttpCase {
  std::string method;
  std::string path;
  std::string origin;  // empty: no Origin header
  std::string body;
  int status;
  std::string answer;  // the exact body
  std::string allow_origin;
};

// POST is the fall-through for every method other than GET and OPTIONS, and the only one that
// sends the case's body.
httplib::Result send(httplib::Client& client, const HttpCase& c) {
  httplib::Headers headers;
  if (!c.origin.empty()) headers.emplace("Origin", c.origin);
  if (c.method == "GET") return client.Get(c.path, headers);
  if (c.method == "OPTIONS") return client.Options(c.path, headers);
  return client.Post(c.path, headers, c.body, "application/json");
}

class AgentHttp : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, and each needs earlier ones: the printer its
  // directory, the port its worker, the client its port. Moving one up would use a member that
  // does not exist yet.
  DeviceDir dir;
  PtyPrinter printer{dir, "rfcomm0"};
  TestWorker worker;
  std::uint16_t port = worker.start_listener();
  httplib::Client client{"127.0.0.1", port};

  std::string printer_json() const {
    // The second literal needs the delimiter j because the printer's name ends in a parenthesis
    // followed by a quote, which would close a plain raw string.
    return R"({"connection":"Bluetooth","id":")" + printer.id() +
           R"j(","name":"Printer Bluetooth (rfcomm0)"})j";
  }
};

TEST_F(AgentHttp, AnswersTheEdgeCasesOverLoopback) {
  const std::string page = "http://localhost:5173";
  // The cases run from top to bottom against one worker. The idle statuses must come before the
  // connect, the status after it shows the printer, and the one after the disconnect is idle
  // again. The connect's body is not JSON and still succeeds, with rfcomm0 as the printer.
  const HttpCase cases[] = {
      {"OPTIONS", "/anything", page, "", 204, "", page},
      {"OPTIONS", "/v1/print", "https://evil.example", "", 403, kRefused, kFallbackOrigin},
      {"GET", "/v1/status", "", "", 200, kIdle, kFallbackOrigin},
      {"GET", "/v1/status?from=web", "http://127.0.0.1:8781", "", 200, kIdle,
       "http://127.0.0.1:8781"},
      {"GET", "/v1/status", "http://localhost:65535", "", 200, kIdle, "http://localhost:65535"},
      {"GET", "/v1/status", "tavelo-app://localhost", "", 200, kIdle, "tavelo-app://localhost"},
      {"GET", "/v1/status/", page, "", 404, kNotFound, page},
      {"POST", "/v1/status", page, "", 404, kNotFound, page},
      {"GET", "/v1/print", page, "", 404, kNotFound, page},
      {"GET", "/v1/status", "HTTP://localhost:5173", "", 403, kRefused, kFallbackOrigin},
      {"GET", "/v1/status", "http://localhost.evil.example", "", 403, kRefused, kFallbackOrigin},
      {"POST", "/v1/print", page, R"({"printerId":")" + printer.id() + R"("})", 409,
       R"({"error":"Isi struk tidak valid.","ok":false})", page},
      {"GET", "/v1/printers", page, "", 200, R"({"ok":true,"printers":[)" + printer_json() + "]}",
       page},
      {"POST", "/v1/connect", page, "this is not json", 200,
       R"({"ok":true,"printer":)" + printer_json() + "}", page},
      {"GET", "/v1/status", page, "", 200,
       R"({"connected":true,"ok":true,"printer":)" + printer_json() + "}", page},
      {"POST", "/v1/disconnect", page, "", 200, R"({"ok":true})", page},
      {"GET", "/v1/status", page, "", 200, kIdle, page},
  };
  for (const HttpCase& c : cases) {
    const std::string what = c.method + " " + c.path + " from " + c.origin;
    const auto result = send(client, c);
    // A failed exchange holds no response, so the test has to stop here before the result is
    // dereferenced.
    ASSERT_TRUE(result) << what;
    EXPECT_EQ(result->status, c.status) << what;
    EXPECT_EQ(result->body, c.answer) << what;
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), c.allow_origin) << what;
    // These two headers are expected on refusals and errors too, not only on preflights.
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Private-Network"), "true") << what;
    EXPECT_EQ(result->get_header_value("Access-Control-Max-Age"), "600") << what;
  }
}

TEST_F(AgentHttp, HeadersGoOutInTheirFixedOrder) {
  // httplib's client keeps headers in a map, which would hide the order in which they were sent,
  // so this test reads the raw answer.
  const auto answer = raw_exchange(
      port, "GET /v1/status HTTP/1.1\r\nHost: x\r\nOrigin: http://localhost:5173\r\n\r\n");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status_line, "HTTP/1.1 200 OK");
  std::vector<std::string> names;
  for (const auto& header : answer->headers) names.push_back(header.first);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Content-Type", "Access-Control-Allow-Origin", "Access-Control-Allow-Methods",
                "Access-Control-Allow-Headers", "Access-Control-Allow-Private-Network",
                "Access-Control-Max-Age", "Cache-Control", "Content-Length", "Connection"}));
  // The indexes follow the list above: 0 is the content type, 2 the allowed methods, 3 the allowed
  // headers and 6 the cache rule.
  EXPECT_EQ(answer->headers[0].second, "application/json; charset=utf-8");
  EXPECT_EQ(answer->headers[2].second, "GET, POST, OPTIONS");
  EXPECT_EQ(answer->headers[3].second, "Content-Type, Access-Control-Request-Private-Network");
  EXPECT_EQ(answer->headers[6].second, "no-store");

  // An Origin header with no value is not the same as no header: the missing one is accepted, the
  // empty one gets 403.
  const auto empty_origin =
      raw_exchange(port, "GET /v1/status HTTP/1.1\r\nHost: x\r\nOrigin:\r\n\r\n");
  ASSERT_TRUE(empty_origin.has_value());
  EXPECT_EQ(empty_origin->status_line, "HTTP/1.1 403 Forbidden");
  EXPECT_EQ(empty_origin->body, kRefused);
}

TEST_F(AgentHttp, ClientWaitingForContinueGetsItAndThePrintGoesThrough) {
  // The values 10, 13, 0 and 255 would show up any newline translation or text handling on the
  // way, since those could change bytes or cut the data short.
  const std::string body = R"({"data":[27,64,10,13,0,255],"printerId":")" + printer.id() + "\"}";
  const auto answer = raw_exchange(port,
                                   "POST /v1/print HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                                   "Content-Type: application/json\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n",
                                   body);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->got_continue);
  EXPECT_EQ(answer->status_line, "HTTP/1.1 200 OK");
  EXPECT_EQ(answer->body, R"({"ok":true})");
  // The printer receives 64 zero bytes ahead of the receipt, so the wait is for 64 + 6 = 70 bytes.
  std::vector<std::uint8_t> expected(64, 0);
  expected.insert(expected.end(), {27, 64, 10, 13, 0, 255});
  EXPECT_EQ(printer.wait_for_bytes(70), expected);

  // A refused caller gets its answer at once, without being asked for the body.
  const auto refused = raw_exchange(port,
                                    "POST /v1/print HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                                    "Origin: https://evil.example\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\n\r\n",
                                    body);
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->got_continue);
  EXPECT_EQ(refused->status_line, "HTTP/1.1 403 Forbidden");
  // The refused print adds nothing: the printer still holds just the 70 bytes of the first one.
  EXPECT_EQ(printer.received(), expected);
}

TEST_F(AgentHttp, ReceiptOneByteOverTheLimitIsRefused) {
  // The limit is 131072 bytes (128 * 1024), and this receipt has one more. As JSON it takes about
  // 524 KB, yet the answer is 409 and not 413, so the receipt's own limit refuses it, not the one
  // on the request body.
  const json body = {{"printerId", printer.id()}, {"data", std::vector<int>(131073, 255)}};
  const auto refused = client.Post("/v1/print", body.dump(), "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 409);
  EXPECT_EQ(refused->body, R"({"error":"Isi struk tidak valid.","ok":false})");
  // Not even the leading zero bytes may reach the printer.
  EXPECT_TRUE(printer.received().empty());
}

TEST_F(AgentHttp, OversizedAndMalformedRequestsAreRefused) {
  // Only the first nine characters of the declared 3000000 are sent, so the answer has to come
  // from the declared length alone.
  const auto oversized = raw_exchange(
      port, "POST /v1/print HTTP/1.1\r\nHost: x\r\nContent-Length: 3000000\r\n\r\n{\"data\":[");
  ASSERT_TRUE(oversized.has_value());
  EXPECT_EQ(oversized->status_line, "HTTP/1.1 413 Content Too Large");
  EXPECT_EQ(oversized->body, R"({"error":"Isi permintaan terlalu besar.","ok":false})");

  // This line has no target or version and no headers follow, so no origin can be known and the
  // fallback is expected. It is looked up at index 1, its place in the fixed order.
  const auto malformed = raw_exchange(port, "HELLO\r\n\r\n");
  ASSERT_TRUE(malformed.has_value());
  EXPECT_EQ(malformed->status_line, "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(malformed->headers[1],
            (std::pair<std::string, std::string>{"Access-Control-Allow-Origin", kFallbackOrigin}));

  // The listener goes on with the next caller.
  const auto after = client.Get("/v1/status");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

TEST_F(AgentHttp, ChunkedBodiesControlCharactersAndBodylessRoutesAtTheEdge) {
  // A connect without a usable id picks rfcomm0 in the edge case test, so getting rfcomm1 back
  // shows that the id was really read from the body.
  PtyPrinter second{dir, "rfcomm1"};
  const std::string page = "http://localhost:5173";
  const std::string connect_body = R"({"printerId":")" + second.id() + "\"}";
  // Builds a body of two chunks, with an extension on the first size line and a trailer after the
  // closing zero chunk. Neither may leak into the body that the agent reads. Sizes are in hex, so
  // a first part of 20 bytes starts with "14;part=1".
  const auto chunked = [](std::string_view first, std::string_view rest) {
    const auto hex = [](std::size_t n) {
      char text[16];
      // snprintf returns the number of characters written, which becomes the string's length and
      // leaves out the closing NUL.
      return std::string(text, std::snprintf(text, sizeof text, "%zx", n));
    };
    return hex(first.size()) + ";part=1\r\n" + std::string(first) + "\r\n" + hex(rest.size()) +
           "\r\n" + std::string(rest) + "\r\n0\r\nX-Trailer: 1\r\n\r\n";
  };
  // Holds the whole request as raw bytes, because these cases need framing and header values that
  // a client library would not send.
  struct WireCase {
    const char* what;
    std::string request;
    std::string status_line;
    std::string body;
    std::string allow_origin;
  };
  // The connect body is cut after nine characters, in the middle of the key "printerId", so it
  // parses only if both chunks are joined without a gap. The disconnect declares 3000000 bytes and
  // sends none, and must be answered without waiting for them.
  const WireCase cases[] = {
      {"chunked connect keeps its printer id",
       "POST /v1/connect HTTP/1.1\r\nHost: x\r\nOrigin: " + page +
           "\r\nTransfer-Encoding: chunked\r\n\r\n" +
           chunked(connect_body.substr(0, 9), connect_body.substr(9)),
       "HTTP/1.1 200 OK",
       R"({"ok":true,"printer":{"connection":"Bluetooth","id":")" + second.id() +
           R"j(","name":"Printer Bluetooth (rfcomm1)"}})j",
       page},
      {"malformed chunks",
       "POST /v1/print HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       "HTTP/1.1 400 Bad Request", R"({"error":"Permintaan tidak valid.","ok":false})",
       kFallbackOrigin},
      {"origin holding a carriage return",
       "GET /v1/status HTTP/1.1\r\nHost: x\r\nOrigin: http://localhost:1\rSet-Cookie: a=b\r\n\r\n",
       "HTTP/1.1 403 Forbidden", kRefused, kFallbackOrigin},
      {"disconnect declaring a large body it does not send",
       "POST /v1/disconnect HTTP/1.1\r\nHost: x\r\nOrigin: " + page +
           "\r\nContent-Length: 3000000\r\n\r\n",
       "HTTP/1.1 200 OK", R"({"ok":true})", page},
  };
  for (const WireCase& c : cases) {
    const auto answer = raw_exchange(port, c.request);
    ASSERT_TRUE(answer.has_value()) << c.what;
    EXPECT_EQ(answer->status_line, c.status_line) << c.what;
    EXPECT_EQ(answer->body, c.body) << c.what;
    for (const auto& [name, value] : answer->headers) {
      // A carriage return copied from the request's origin into the answer could start a header of
      // the caller's choosing. Both the values and the header names are checked for that.
      EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos) << c.what << ": " << name;
      EXPECT_NE(name, "Set-Cookie") << c.what;
      if (name == "Access-Control-Allow-Origin") {
        EXPECT_EQ(value, c.allow_origin) << c.what;
      }
    }
  }

  // A chunked print reaches the printer whole.
  const std::string print_body = R"({"data":[27,64,10,0,255],"printerId":")" + printer.id() + "\"}";
  // The cut after 20 characters falls inside the data array, right behind "0,", so neither chunk
  // is valid JSON by itself.
  const auto printed = raw_exchange(
      port, "POST /v1/print HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                chunked(print_body.substr(0, 20), print_body.substr(20)));
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(printed->body, R"({"ok":true})");
  // 64 zero bytes and the 5 of the receipt make the 69 awaited below.
  std::vector<std::uint8_t> expected(64, 0);
  expected.insert(expected.end(), {27, 64, 10, 0, 255});
  EXPECT_EQ(printer.wait_for_bytes(69), expected);
}

TEST(AgentHttpWithoutWorker, JobsNobodyAnswersGet503ExceptDisconnect) {
  // The receiving end moves into a block of its own and is destroyed there before the listener
  // starts, so no job sent from here on can be answered.
  auto [sender, receiver] = make_job_channel();
  { auto gone = std::move(receiver); }
  httplib::Client client("127.0.0.1", testing::start_test_listener(sender));
  const std::string not_ready = R"({"error":"Agen cetak belum siap.","ok":false})";
  const std::pair<HttpCase, std::string> cases[] = {
      {{"GET", "/v1/status", "", "", 503, not_ready, kFallbackOrigin}, ""},
      {{"GET", "/v1/printers", "", "", 503, not_ready, kFallbackOrigin}, ""},
      {{"POST", "/v1/connect", "", "{}", 503, not_ready, kFallbackOrigin}, ""},
      {{"POST", "/v1/print", "", R"({"data":[1]})", 503, not_ready, kFallbackOrigin}, ""},
      {{"POST", "/v1/disconnect", "", "", 200, R"({"ok":true})", kFallbackOrigin}, ""},
  };
  for (const auto& [c, unused] : cases) {
    const auto result = send(client, c);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    EXPECT_EQ(result->body, c.answer) << c.path;
  }
}

TEST(AgentListener, AnAddressInUseYieldsNoListener) {
  // Port 0 lets the system pick a free port, which first->port then names. The first listener has
  // to stay alive until the second call, or the address would be free again.
  const auto first = listen_on_loopback(0);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(listen_on_loopback(first->port).has_value());
}

}  // namespace
}  // namespace tavelo::print_agent
