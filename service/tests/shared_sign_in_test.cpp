// Two service instances on one database, as behind a load balancer: a sign-in started on one
// finishes on the other, each state and code is used once, and failed sign-ins count on both.

#include <gtest/gtest.h>

#include <future>

#include "query_escape.hpp"
#include "service_process.hpp"
#include "social_sign_in_client.hpp"

namespace tavelo::testing {
namespace {

httplib::Result sign_in(const ServiceProcess& service, const std::string& email,
                        const std::string& password) {
  return service.api().Post("/auth/sign-in/email",
                            Json{{"email", email}, {"password", password}}.dump(),
                            "application/json");
}

class SharedSignIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    a = std::make_unique<ServiceProcess>(std::vector<std::string>{"--dev-sign-in"});
    b = std::make_unique<ServiceProcess>(SameDataAs{*a}, std::vector<std::string>{"--dev-sign-in"});
  }
  static void TearDownTestSuite() {
    b.reset();
    a.reset();
  }
  static inline std::unique_ptr<ServiceProcess> a;
  static inline std::unique_ptr<ServiceProcess> b;
};

TEST_F(SharedSignIn, SocialSignInStartedOnOneFinishesOnTheOther) {
  auto callback = a->web_origin() + "/auth/callback";
  auto url = start_social_sign_in(*a, callback);
  auto email = fresh_email("wulan");
  auto chosen = choose_dev_account(*b, url, email);
  ASSERT_TRUE(chosen);
  auto back = a->web().Get(chosen->get_header_value("Location"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->status, 302) << back->body;
  EXPECT_EQ(back->get_header_value("Location"), callback);
  auto token = session_cookie(back);
  for (const auto* instance : {a.get(), b.get()}) {
    auto session =
        instance->web().Get("/auth/get-session", {{"Cookie", "tavelo_session=" + token}});
    EXPECT_EQ(body_of(session)["user"]["email"], email);
  }
  // The code was used on A; B does not take it again.
  auto replay = b->web().Get(chosen->get_header_value("Location"));
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 400);
}

TEST_F(SharedSignIn, StateAndCodeAreUsedOnceWhenBothInstancesTryAtOnce) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    auto url = start_social_sign_in(*a, "/auth/callback");
    auto state = query_value(url, "state");
    // Both instances grant a code for the same state at once: one page wins.
    auto grant = [&](const ServiceProcess* instance) {
      return instance->web().Post(
          "/auth/dev-sign-in",
          "state=" + state + "&email=" + tavelo::query_escape(fresh_email("race")),
          "application/x-www-form-urlencoded");
    };
    auto granted_a = std::async(std::launch::async, grant, a.get());
    auto granted_b = std::async(std::launch::async, grant, b.get());
    std::vector<httplib::Result> grants;
    grants.push_back(granted_a.get());
    grants.push_back(granted_b.get());
    std::string location;
    int codes = 0;
    for (auto& res : grants) {
      ASSERT_TRUE(res);
      if (res->status == 302) {
        ++codes;
        location = res->get_header_value("Location");
      } else {
        EXPECT_EQ(res->status, 400);
      }
    }
    ASSERT_EQ(codes, 1);

    // Both instances finish with that code at once: one session.
    auto finish = [&](const ServiceProcess* instance) { return instance->web().Get(location); };
    auto finished_a = std::async(std::launch::async, finish, a.get());
    auto finished_b = std::async(std::launch::async, finish, b.get());
    std::vector<httplib::Result> finishes;
    finishes.push_back(finished_a.get());
    finishes.push_back(finished_b.get());
    int sessions = 0;
    for (auto& res : finishes) {
      ASSERT_TRUE(res);
      if (res->status == 302) {
        ++sessions;
        EXPECT_NE(res->get_header_value("Set-Cookie").find("tavelo_session="), std::string::npos);
      } else {
        EXPECT_EQ(res->status, 400);
      }
    }
    EXPECT_EQ(sessions, 1);
  }
}

TEST_F(SharedSignIn, FailedSignInsOfOneAccountCountOnBoth) {
  auto account = sign_up(*a, fresh_email("yoga"));
  const std::vector<const ServiceProcess*> order = {a.get(), b.get(), a.get(), b.get(), a.get()};
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto res = sign_in(*order[i], account.email, "salah-" + std::to_string(i));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 401);
  }
  // B saw two of the five failures, yet makes the owner wait as for all five, and lets them in.
  auto [opened, waited] = timed([&] { return sign_in(*b, account.email, "rahasia-sekali"); });
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status, 200);
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  // Another account signs in on either.
  auto other = sign_up(*b, fresh_email("zaki"));
  EXPECT_EQ(sign_in(*a, other.email, "rahasia-sekali")->status, 200);
  EXPECT_EQ(sign_in(*b, other.email, "rahasia-sekali")->status, 200);
}

TEST(SharedSignInLimits, FailedSignInsFromOneAddressCountOnBoth) {
  ServiceProcess a;
  ServiceProcess b(SameDataAs{a});
  auto account = sign_up(a, fresh_email("ayu"));
  for (int i = 0; i < 20; ++i) {
    auto res = sign_in(i % 2 == 0 ? a : b, fresh_email("spray"), "tebak-tebak");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 401);
  }
  for (const auto* instance : {&a, &b}) {
    auto [opened, waited] =
        timed([&] { return sign_in(*instance, account.email, "rahasia-sekali"); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
  }
}

}  // namespace
}  // namespace tavelo::testing
