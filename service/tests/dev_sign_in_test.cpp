/*
 * Walks a browser, and then a desktop window, through social sign-in against a service started
 * with --dev-sign-in, where a page of the service itself stands in for Google. A test asks for a
 * sign-in URL, picks an e-mail address on that page and follows the redirect back, which yields
 * the session cookie and the final callback URL. The tests of the suite share one service process
 * and its stored accounts, so most of them sign in with fresh addresses. The last test starts its
 * own service without the option and expects the whole path to be closed.
 */
#include <gtest/gtest.h>

#include "service_process.hpp"
#include "social_sign_in_client.hpp"

namespace tavelo::testing {
namespace {

constexpr const char* kState = "0f4c2a8e-3b1d-4c6e-9a7f-2d5b8c1e4f60";

std::string path_of(const std::string& url, const std::string& origin) {
  return url.starts_with(origin) ? url.substr(origin.size()) : url;
}

class DevSignIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<ServiceProcess>(std::vector<std::string>{"--dev-sign-in"});
  }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;

  static std::string start(const std::string& callback) {
    return start_social_sign_in(*service, callback);
  }

  // Signs in on the provider page and follows it back; returns the callback's answer.
  static httplib::Result choose_account(const std::string& page_url, const std::string& email) {
    auto chosen = choose_dev_account(*service, page_url, email);
    // Choosing an account only yields a redirect. The session cookie is set by the answer to this
    // second request, which is why that answer is the one returned.
    return service->web().Get(chosen->get_header_value("Location"));
  }
};

TEST_F(DevSignIn, BrowserRoundTripEndsInACookieSessionAndTheCallbackUrl) {
  auto callback = service->web_origin() + "/auth/callback";
  auto url = start(callback);
  EXPECT_TRUE(url.starts_with(service->web_origin() + "/auth/dev-sign-in?state="));
  auto email = fresh_email("joko");
  auto back = choose_account(url, email);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->status, 302) << back->body;
  EXPECT_EQ(back->get_header_value("Location"), callback);
  auto session = service->web().Get("/auth/get-session",
                                    {{"Cookie", "tavelo_session=" + session_cookie(back)}});
  EXPECT_EQ(body_of(session)["user"]["email"], email);
  EXPECT_EQ(body_of(session)["user"]["name"], "Joko");
}

// Someone registered the owner's address with a password of their own, unverified. When the
// owner signs in with Google the account is theirs alone: that password and every session it
// made end; Google's session opens the same account, its address verified now.
TEST_F(DevSignIn, GoogleSignInTakesAnUnverifiedAccountAwayFromItsPassword) {
  auto email = fresh_email("pemilik");
  auto squatter = sign_up(*service, email, "sandi-penyerobot");
  auto back = choose_account(start(service->web_origin() + "/auth/callback"), email);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->status, 302) << back->body;
  auto api = service->api();
  // An ended session is reported as a JSON null body, so the comparison is with null and not with
  // an error status.
  EXPECT_EQ(body_of(api.Get("/auth/get-session", bearer(squatter.token))), Json(nullptr));
  auto password =
      api.Post("/auth/sign-in/email",
               Json{{"email", email}, {"password", "sandi-penyerobot"}}.dump(), "application/json");
  ASSERT_TRUE(password);
  EXPECT_EQ(password->status, 401);
  auto owner = body_of(service->web().Get("/auth/get-session",
                                          {{"Cookie", "tavelo_session=" + session_cookie(back)}}));
  // The same id shows that the owner took over the existing account, rather than getting a second
  // one beside it.
  EXPECT_EQ(owner["user"]["id"], squatter.id);
  EXPECT_EQ(owner["user"]["emailVerified"], true);

  // Signing in with Google again later takes nothing more from the owner.
  auto again = choose_account(start(service->web_origin() + "/auth/callback"), email);
  ASSERT_EQ(again->status, 302);
  // Uses the cookie of the first Google sign-in, not the one from again: ending old sessions
  // belongs to the moment an unverified account is taken over and must not repeat on later
  // sign-ins.
  auto first = service->web().Get("/auth/get-session",
                                  {{"Cookie", "tavelo_session=" + session_cookie(back)}});
  EXPECT_EQ(body_of(first)["user"]["id"], squatter.id);
}

// The callback URL carries a state that the desktop window knows. The browser's cookie alone does
// not release a token; the request must also name that state in the X-Tavelo-Native-Transfer
// header.
TEST_F(DevSignIn, DesktopHandOffGivesTheWindowItsOwnTokenOnce) {
  auto url = start("/auth/callback?nativeState=" + std::string(kState));
  auto back = choose_account(url, fresh_email("kiki"));
  ASSERT_EQ(back->status, 302);
  EXPECT_EQ(back->get_header_value("Location"),
            service->web_origin() + "/auth/callback?nativeState=" + kState);
  auto cookie = "tavelo_session=" + session_cookie(back);
  auto web = service->web();
  struct Case {
    std::string name;
    std::string header;
    int status;
  };
  // The order matters, since all cases use the same cookie and state. The two wrong tries come
  // first and must not use up the state, the third succeeds, and the fourth repeats it to show
  // that success spends it.
  const std::vector<Case> cases = {
      {"no state", "", 403},
      {"another state", "1f4c2a8e-3b1d-4c6e-9a7f-2d5b8c1e4f60", 403},
      {"the state", kState, 200},
      {"the state again", kState, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = web.Get("/auth/native-session",
                       {{"Cookie", cookie}, {"X-Tavelo-Native-Transfer", c.header}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status != 200) continue;
    auto token = body_of(res)["session"]["token"].get<std::string>();
    // The window's token must differ from the browser's, so the two hold separate credentials; the
    // request after it shows that the new one works by itself.
    EXPECT_NE("tavelo_session=" + token, cookie);
    auto me = service->api().Get("/users/me", bearer(token));
    EXPECT_EQ(me->status, 200);
  }
}

TEST_F(DevSignIn, RefusesForeignCallbacksUnknownProvidersAndReplays) {
  auto web = service->web();
  struct Case {
    std::string name;
    Json body;
    int status;
    std::string code;
  };
  // "//evil.example/x" begins with a slash like a local path, but a browser reads it as another
  // host under the current scheme, so it has to be refused like the full foreign URL.
  const std::vector<Case> cases = {
      {"foreign callback",
       {{"provider", "google"}, {"callbackURL", "https://evil.example/x"}},
       403,
       "INVALID_CALLBACKURL"},
      {"scheme-relative callback",
       {{"provider", "google"}, {"callbackURL", "//evil.example/x"}},
       403,
       "INVALID_CALLBACKURL"},
      {"unknown provider",
       {{"provider", "github"}, {"callbackURL", "/auth/callback"}},
       404,
       "PROVIDER_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = web.Post("/auth/sign-in/social", c.body.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(body_of(res)["code"], c.code);
  }
  auto url = start("/auth/callback");
  auto page = web.Get(path_of(url, service->web_origin()));
  auto state = query_value(url, "state");
  // Posts the page's form by hand instead of through choose_account, because the Location is
  // needed twice. In the form body, %40 stands for the "@" of the address.
  auto chosen = web.Post("/auth/dev-sign-in", "state=" + state + "&email=lina%40contoh.id",
                         "application/x-www-form-urlencoded");
  auto location = chosen->get_header_value("Location");
  // The first visit completes the sign-in and spends the state; the identical request after it
  // must then get 400.
  EXPECT_EQ(web.Get(location)->status, 302);
  auto replay = web.Get(location);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 400);
  EXPECT_TRUE(body_of(replay)["error"].is_string());
}

// Stands outside the fixture because it needs a service without --dev-sign-in. Both ends are
// checked: starting a sign-in is refused, and the account page does not exist even when opened
// directly.
TEST(DevSignInOff, SocialSignInNeedsTheSetting) {
  ServiceProcess service;
  auto res = service.api().Post("/auth/sign-in/social",
                                R"({"provider":"google","callbackURL":"/auth/callback"})",
                                "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(body_of(res)["code"], "PROVIDER_NOT_CONFIGURED");
  EXPECT_EQ(service.api().Get("/auth/dev-sign-in?state=x")->status, 404);
}

}  // namespace
}  // namespace tavelo::testing
