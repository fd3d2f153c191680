/*
 * Checks, over real HTTP against a running service process, what the API and web origins answer to
 * basic requests: the greeting, static pages and their fallback, CORS, malformed bodies and
 * shutdown on SIGTERM. The HttpBasics tests share one process, created before the first of them
 * and released after the last, so each must leave it usable for the others. Most of them loop a
 * table of cases through one request shape. The lifecycle test stands apart with its own process,
 * because it ends it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "service_process.hpp"

namespace tavelo::testing {
namespace {

class HttpBasics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;
};

TEST_F(HttpBasics, ApiRootGreets) {
  auto res = service->api().Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(body_of(res), Json({{"message", "Vorsel API"}}));
}

// In these cases a path whose last segment has no extension gets the HTML page with 200, so client
// routes such as /auth/callback survive a reload. A missing name with an extension, or an unknown
// path under /api, gets a JSON 404 instead.
TEST_F(HttpBasics, WebOriginServesClientWithPageFallback) {
  struct Case {
    std::string path;
    int status;
    std::string type_prefix;
    std::string body_part;
  };
  const std::vector<Case> cases = {
      {"/", 200, "text/html", "<title>Tavelo</title>"},
      {"/kasir", 200, "text/html", "<title>Tavelo</title>"},
      {"/auth/callback", 200, "text/html", "<title>Tavelo</title>"},
      {"/assets/app.js", 200, "text/javascript", "console.log"},
      {"/assets/missing.js", 404, "application/json", "error"},
      {"/api/nothing-here", 404, "application/json", "error"},
      // Climbing out of the web root never reaches a file: the page fallback answers instead,
      // and a file name outside the root is simply not found.
      {"/../../etc/passwd", 200, "text/html", "<title>Tavelo</title>"},
      {"/../outside.txt", 404, "application/json", "error"},
      {"/%2e%2e/outside.txt", 404, "application/json", "error"},
  };
  auto client = service->web();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = client.Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Compared as a prefix because parameters such as a charset may follow the media type.
    EXPECT_TRUE(res->get_header_value("Content-Type").starts_with(c.type_prefix))
        << res->get_header_value("Content-Type");
    EXPECT_NE(res->body.find(c.body_part), std::string::npos) << res->body;
  }
}

TEST_F(HttpBasics, RestIsServedAtApiRootAndUnderApiOnWeb) {
  // No token is sent. On the web origin an unknown /api path answers 404, so a 401 there shows
  // that the route was found and asked for a session.
  auto api = service->api().Get("/users/me");
  auto web = service->web().Get("/api/users/me");
  ASSERT_TRUE(api && web);
  EXPECT_EQ(api->status, 401);
  EXPECT_EQ(web->status, 401);
  EXPECT_EQ(body_of(api)["error"], "Sesi berakhir. Masuk kembali.");
  EXPECT_EQ(body_of(web)["error"], "Sesi berakhir. Masuk kembali.");
}

TEST_F(HttpBasics, PreflightAllowsTheAppOriginAndRefusesOthers) {
  struct Case {
    std::string origin;
    int status;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"tavelo-app://localhost", 204, true},
      {"http://127.0.0.1:8781", 204, true},
      {"https://evil.example", 403, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    auto res = service->api().Options(
        "/products", {{"Origin", c.origin},
                      {"Access-Control-Request-Method", "POST"},
                      {"Access-Control-Request-Headers", "authorization,x-tavelo-organization"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // An absent header reads as "", so for a refused origin this also checks that no allowance is
    // sent at all.
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    if (c.allowed) {
      EXPECT_EQ(res->get_header_value("Access-Control-Allow-Credentials"), "true");
      auto headers = res->get_header_value("Access-Control-Allow-Headers");
      for (const char* name : {"Authorization", "Content-Type", "X-Tavelo-Organization",
                               "X-Tavelo-Local", "X-Tavelo-Native-Transfer"}) {
        // The search is case-sensitive, although the request above names its headers in lower
        // case.
        EXPECT_NE(headers.find(name), std::string::npos) << name;
      }
    }
  }
  // A plain GET has no preflight, yet the browser still needs this header before it lets the page
  // read the answer.
  auto simple = service->api().Get("/", {{"Origin", "tavelo-app://localhost"}});
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->get_header_value("Access-Control-Allow-Origin"), "tavelo-app://localhost");
}

TEST_F(HttpBasics, MalformedAndOversizedRequestsGetJsonErrors) {
  // Signing up gives a valid token, so the statuses below come from the body and not from a
  // missing session.
  auto account = sign_up(*service, fresh_email("basics"));
  auto client = service->api();
  struct Case {
    std::string name;
    std::string body;
    int status;
  };
  // The two oversized bodies are not JSON either, so 413 instead of 400 shows that the size is
  // judged before the parse.
  const std::vector<Case> cases = {
      {"not json", "{nope", 400},
      {"json but not an object", "[1,2,3]", 400},
      {"empty", "", 400},
      {"wrong field type", R"({"name": 12})", 400},
      {"over the JSON limit", std::string(2 * 1024 * 1024, 'x'), 413},
      {"over the upload limit", std::string(6 * 1024 * 1024, 'x'), 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client.Post("/organizations", bearer(account.token), c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    auto error = body_of(res)["error"];
    // Has to stop the test here, because get<std::string>() below throws on a value that is not a
    // string.
    ASSERT_TRUE(error.is_string()) << res->body;
    EXPECT_FALSE(error.get<std::string>().empty());
  }
}

TEST(ServiceLifecycle, StopsCleanlyOnSigterm) {
  ServiceProcess service;
  int status = service.terminate();
  // A process killed by the signal itself is not WIFEXITED, so this passes only when the service
  // handled SIGTERM and exited by itself.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tavelo::testing
