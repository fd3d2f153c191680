// Built with a hosted web edition origin that is not loopback, as a shop's build is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "agent_routes.hpp"

namespace tavelo::print_agent {
namespace {

// It differs from the first other origin tested below only in its subdomain, so matching by parent
// domain would not pass these tests.
constexpr const char* kHostedOrigin = "https://kasir.tavelo.example";

// Sends the same print job under the given Origin header. The callback answers DoneReply at once
// without a worker or printer, so between calls only the origin and the policy can change the
// status.
AgentAnswer print_from(const std::string& origin, const OriginPolicy& policy) {
  HttpRequest print{.method = "POST",
                    .target = "/v1/print",
                    .headers = {{"Origin", origin}},
                    .body = R"({"printerId":"bluetooth:AA:BB:CC:DD:EE:01","data":[27,64]})"};
  return handle_agent_request(print, policy,
                              [](Operation) -> std::optional<Reply> { return DoneReply{}; });
}

TEST(WebOrigin, TheBuiltInWebEditionPrintsThroughTheAgent) {
  // A value inherited from the environment could add origins and break the exact list comparison
  // below.
  unsetenv("TAVELO_WEB_ORIGINS");
  const OriginPolicy policy = origin_policy_from_environment();
  EXPECT_EQ(policy.trusted_origins,
            (std::vector<std::string>{"tavelo-app://localhost", "http://tavelo-app.localhost",
                                      "https://tavelo-app.localhost", kHostedOrigin}));
  const AgentAnswer answer = print_from(kHostedOrigin, policy);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.allow_origin, kHostedOrigin);
  EXPECT_EQ(answer.body, R"({"ok":true})");

  // Sharing the parent domain with the built-in origin is not enough: the whole origin has to
  // match.
  const AgentAnswer other = print_from("https://cabang.tavelo.example", policy);
  EXPECT_EQ(other.status, 403);
  EXPECT_EQ(other.body, R"({"error":"Asal permintaan tidak diizinkan.","ok":false})");
}

TEST(WebOrigin, TheEnvironmentAddsOriginsWithoutDroppingTheBuiltInOne) {
  // The blanks at both ends and the empty item between the commas must not keep the two listed
  // origins from being accepted.
  setenv("TAVELO_WEB_ORIGINS", " https://cabang.tavelo.example,,https://www.tavelo.example ", 1);
  const OriginPolicy policy = origin_policy_from_environment();
  // Cleared before the checks so the variable does not reach other tests in this process; the
  // checks use only the policy already built.
  unsetenv("TAVELO_WEB_ORIGINS");
  for (const char* origin :
       {kHostedOrigin, "https://cabang.tavelo.example", "https://www.tavelo.example"}) {
    EXPECT_EQ(print_from(origin, policy).status, 200) << origin;
  }
  EXPECT_EQ(print_from("https://evil.example", policy).status, 403);
}

}  // namespace
}  // namespace tavelo::print_agent
