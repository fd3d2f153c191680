/*
 * Drives e-mail sign-up, sign-in, sign-out and sessions over HTTP against a running service,
 * through its API client and its web client. A response yields a token, from the JSON body or the
 * session cookie, and later requests present it as a bearer header or a cookie to show what it
 * opens. Tests on the fixture share one service and its database, so they make their accounts with
 * fresh addresses. Tests that count failures per client address start services of their own,
 * because those counts would mix on a shared one.
 */
#include <gtest/gtest.h>

#include "service_process.hpp"

namespace tavelo::testing {
namespace {

// One service serves every test of this fixture run in the same process. Those tests make 2 + 5 +
// 8 = 15 failed sign-ins from one client address, while SignInLimits expects a wait after 20.
// Adding more failures here can therefore slow down unrelated tests.
class SignIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;

  // Sends the body as JSON, with optional extra headers. Cases that need another content type or a
  // raw body call the client directly.
  static httplib::Result post_json(httplib::Client& client, const std::string& path,
                                   const Json& body, httplib::Headers headers = {}) {
    return client.Post(path, headers, body.dump(), "application/json");
  }
};

// Takes the text after the cookie's name up to the next semicolon: in "tavelo_session=abc;
// HttpOnly" the value starts at 15 and is 3 long, giving "abc". Without a semicolon `find` returns
// npos, the length becomes huge and `substr` stops at the end of the header. A missing cookie
// gives an empty string. The result is dereferenced, so check first that the request succeeded.
std::string cookie_value(const httplib::Result& res) {
  auto header = res->get_header_value("Set-Cookie");
  auto start = header.find("tavelo_session=");
  if (start == std::string::npos) return "";
  start += std::string("tavelo_session=").size();
  return header.substr(start, header.find(';', start) - start);
}

TEST_F(SignIn, SignUpValidatesItsBody) {
  auto client = service->api();
  auto taken = fresh_email("taken");
  // Must come before the cases, since one of them needs this address to be registered already.
  sign_up(*service, taken);
  // The body is kept as raw text, so that a form and a bare array can be sent as well as JSON
  // objects.
  struct Case {
    std::string name;
    std::string body;
    std::string content_type;
    httplib::Headers headers;
    int status;
    std::string error;
  };
  // The password cases sit just outside the accepted range of 8 to 128: seven characters and 129.
  // The taken address is sent with a space on each side, and the 422 shows that the spaces do not
  // make it a new account. The form is refused for its type with 415 before its fields matter, and
  // the foreign origin gets 403 although its body is valid.
  const std::vector<Case> cases = {
      {"bad e-mail",
       R"({"email":"no-at-sign","password":"rahasia-sekali","name":"A"})",
       "application/json",
       {},
       400,
       "Alamat email tidak valid."},
      {"short password",
       Json{{"email", fresh_email("short")}, {"password", "1234567"}}.dump(),
       "application/json",
       {},
       400,
       "Kata sandi minimal 8 karakter"},
      {"long password",
       Json{{"email", fresh_email("long")}, {"password", std::string(129, 'a')}}.dump(),
       "application/json",
       {},
       400,
       "Kata sandi maksimal 128 karakter."},
      {"password not text",
       Json{{"email", fresh_email("num")}, {"password", 12345678}}.dump(),
       "application/json",
       {},
       400,
       "Kata sandi wajib diisi."},
      {"name not text",
       Json{{"email", fresh_email("nm")}, {"password", "rahasia-sekali"}, {"name", 5}}.dump(),
       "application/json",
       {},
       400,
       "Nama harus berupa teks."},
      {"e-mail taken (any case)",
       Json{{"email", " " + taken + " "}, {"password", "rahasia-sekali"}}.dump(),
       "application/json",
       {},
       422,
       "Email sudah terdaftar. Silakan masuk."},
      {"not JSON",
       "email=a@b.id&password=rahasia-sekali",
       "application/x-www-form-urlencoded",
       {},
       415,
       "Data harus dikirim dalam format JSON."},
      {"foreign origin",
       Json{{"email", fresh_email("csrf")}, {"password", "rahasia-sekali"}}.dump(),
       "application/json",
       {{"Origin", "https://evil.example"}},
       403,
       "Asal permintaan tidak diizinkan."},
      {"array body", "[]", "application/json", {}, 400, "Format data tidak valid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client.Post("/auth/sign-up/email", c.headers, c.body, c.content_type.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    auto body = body_of(res);
    EXPECT_EQ(body["error"], c.error);
    EXPECT_EQ(body["message"], c.error);  // what the sign-in client shows
    // A refused sign-up must not open a session, so no cookie may come with the error.
    EXPECT_TRUE(res->get_header_value("Set-Cookie").empty());
  }
}

// Opens two sessions for one account, by sign-up on the API and by sign-in on the web edition, and
// checks that each works where it was made.
TEST_F(SignIn, SignUpSignInAndSessionOnBothOrigins) {
  auto email = fresh_email("budi");
  auto api = service->api();
  auto up = post_json(api, "/auth/sign-up/email",
                      {{"name", "Budi"}, {"email", email}, {"password", "rahasia-sekali"}});
  ASSERT_TRUE(up);
  ASSERT_EQ(up->status, 200) << up->body;
  auto up_body = body_of(up);
  EXPECT_EQ(up_body["user"]["email"], email);
  EXPECT_EQ(up_body["user"]["name"], "Budi");
  EXPECT_TRUE(up_body["user"]["image"].is_null());
  auto api_cookie = up->get_header_value("Set-Cookie");
  EXPECT_NE(api_cookie.find("HttpOnly"), std::string::npos);
  // Browsers accept SameSite=None only together with Secure, so the two are checked as one piece
  // of text.
  EXPECT_NE(api_cookie.find("SameSite=None; Secure"), std::string::npos);
  // Cookie and body carry the same token, which is why the body's token can serve as a bearer
  // later on.
  EXPECT_EQ(cookie_value(up), up_body["token"]);

  // Sign-in on the web edition: a Lax cookie that then carries the session by itself.
  auto web = service->web();
  auto in =
      post_json(web, "/auth/sign-in/email", {{"email", email}, {"password", "rahasia-sekali"}},
                {{"Origin", service->web_origin()}});
  ASSERT_TRUE(in);
  ASSERT_EQ(in->status, 200) << in->body;
  auto in_body = body_of(in);
  EXPECT_EQ(in_body["redirect"], false);
  EXPECT_EQ(in_body["user"]["id"], up_body["user"]["id"]);
  // Every sign-in gets its own token. The one from sign-up stays valid beside it, as the bearer
  // request further down shows.
  EXPECT_NE(in_body["token"], up_body["token"]);
  auto web_cookie = in->get_header_value("Set-Cookie");
  EXPECT_NE(web_cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(web_cookie.find("SameSite=Lax"), std::string::npos);
  httplib::Headers with_cookie = {{"Cookie", "tavelo_session=" + cookie_value(in)}};

  // Only the cookie identifies the user here; no bearer header is sent.
  auto session = web.Get("/auth/get-session", with_cookie);
  ASSERT_TRUE(session);
  auto session_body = body_of(session);
  EXPECT_EQ(session_body["user"]["email"], email);
  EXPECT_EQ(session_body["session"]["token"], in_body["token"]);
  EXPECT_EQ(session_body["session"]["userId"], up_body["user"]["id"]);

  auto me_web = web.Get("/api/users/me", with_cookie);
  ASSERT_TRUE(me_web);
  EXPECT_EQ(me_web->status, 200);
  EXPECT_EQ(body_of(me_web)["email"], email);

  auto me_api = api.Get("/users/me", bearer(up_body["token"]));
  ASSERT_TRUE(me_api);
  EXPECT_EQ(me_api->status, 200);
  EXPECT_EQ(body_of(me_api)["id"], up_body["user"]["id"]);

  // httplib keeps no cookies between calls, so this request is anonymous although the same client
  // signed up above. Having no session is a normal answer here, 200 with JSON null, whereas
  // `/users/me` answers 401 to a token that has ended.
  auto anonymous = api.Get("/auth/get-session");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 200);
  EXPECT_TRUE(body_of(anonymous).is_null());
}

// A known address with a wrong password and an unknown address must get the same status, text and
// code, so that the reply does not tell whether an account exists.
TEST_F(SignIn, WrongCredentialsAreRefusedAlike) {
  auto account = sign_up(*service, fresh_email("citra"));
  auto api = service->api();
  const std::vector<Json> bodies = {
      {{"email", account.email}, {"password", "salah-sekali"}},
      {{"email", fresh_email("nobody")}, {"password", "rahasia-sekali"}},
  };
  for (const auto& body : bodies) {
    auto res = post_json(api, "/auth/sign-in/email", body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    EXPECT_EQ(body_of(res)["error"], "Email atau kata sandi salah.");
    EXPECT_EQ(body_of(res)["code"], "INVALID_EMAIL_OR_PASSWORD");
  }
  // The same account is then reached with its address in capitals and padded with spaces, so case
  // and outer spaces do not count. The cast to unsigned char is needed because `toupper` is
  // undefined for negative values.
  std::string shouted = account.email;
  for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto upper = post_json(api, "/auth/sign-in/email",
                         {{"email", " " + shouted + " "}, {"password", "rahasia-sekali"}});
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->status, 200);
}

TEST_F(SignIn, SignOutAndEndingTheSessionRevokeTheToken) {
  auto api = service->api();
  auto first = sign_up(*service, fresh_email("dewi"));
  auto out = api.Post("/auth/sign-out", bearer(first.token), "{}", "application/json");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 200);
  EXPECT_EQ(body_of(out)["success"], true);
  // Max-Age=0 makes the browser drop its cookie. That alone would leave the token usable, so the
  // next request presents it again and must get 401.
  EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
  EXPECT_EQ(api.Get("/users/me", bearer(first.token))->status, 401);

  // The first token is dead by now, so the second way of ending a session needs a new one.
  auto in = post_json(api, "/auth/sign-in/email",
                      {{"email", first.email}, {"password", "rahasia-sekali"}});
  auto token = body_of(in)["token"].get<std::string>();
  auto ended = api.Delete("/users/session", bearer(token));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 200);
  EXPECT_EQ(api.Get("/users/me", bearer(token))->status, 401);
  // Ending the session twice is not a quiet success: the token no longer names a session, so the
  // request itself is refused.
  EXPECT_EQ(api.Delete("/users/session", bearer(token))->status, 401);
}

// The bridge takes a token in the body and answers with a cookie that holds that same token, so
// the existing session goes on rather than a second one being opened.
TEST_F(SignIn, BridgeTurnsAStoredTokenIntoTheCookieSession) {
  auto account = sign_up(*service, fresh_email("eka"));
  auto web = service->web();
  struct Case {
    std::string token;
    int status;
  };
  for (const auto& c : std::vector<Case>{{account.token, 200}, {"not-a-session", 401}}) {
    auto res =
        post_json(web, "/auth/bridge", {{"token", c.token}}, {{"Origin", service->web_origin()}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // A refused token brings no session to follow, so the rest of the loop is for the accepted
    // one.
    if (c.status != 200) continue;
    EXPECT_EQ(cookie_value(res), account.token);
    auto me = web.Get("/api/users/me", {{"Cookie", "tavelo_session=" + cookie_value(res)}});
    EXPECT_EQ(body_of(me)["id"], account.id);
  }
  // A body without a token is a malformed request, 400, as distinct from the 401 for a token that
  // is unknown.
  auto missing = post_json(web, "/auth/bridge", Json::object());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 400);
}

// Both rows send the same cookie and body and differ only in Origin, so the 201 of the second
// shows that the origin alone caused the first refusal. The foreign one gets 401, as if not signed
// in, and not the 403 that sign-up gives.
TEST_F(SignIn, CookieSessionRefusesChangesFromForeignOrigins) {
  auto account = sign_up(*service, fresh_email("fajar"));
  auto web = service->web();
  struct Case {
    std::string origin;
    int status;
  };
  for (const auto& c :
       std::vector<Case>{{"https://evil.example", 401}, {service->web_origin(), 201}}) {
    SCOPED_TRACE(c.origin);
    auto res = web.Post("/api/organizations",
                        {{"Cookie", "tavelo_session=" + account.token}, {"Origin", c.origin}},
                        R"({"name":"Toko Fajar"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
}

TEST_F(SignIn, FailuresSlowTheAccountDownButTheRightPasswordStillOpensIt) {
  auto account = sign_up(*service, fresh_email("gita"));
  auto api = service->api();
  // Five failures on one account are enough to bring the wait, and far fewer than the 20 used for
  // the limit per address.
  for (int i = 0; i < 5; ++i) {
    auto res = post_json(api, "/auth/sign-in/email",
                         {{"email", account.email}, {"password", "salah-" + std::to_string(i)}});
    ASSERT_EQ(res->status, 401);
  }
  // The owner waits a second now, and is let in.
  auto [opened, waited] = timed([&] {
    return post_json(api, "/auth/sign-in/email",
                     {{"email", account.email}, {"password", "rahasia-sekali"}});
  });
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status, 200) << opened->body;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  // Failures are kept per account, so this one starts with none of its own.
  auto other = sign_up(*service, fresh_email("hadi"));
  auto fine = post_json(api, "/auth/sign-in/email",
                        {{"email", other.email}, {"password", "rahasia-sekali"}});
  EXPECT_EQ(fine->status, 200);
}

// A successful sign-in wipes the account's earlier failures: only failures in a row count.
TEST_F(SignIn, ASuccessfulSignInClearsTheAccountsFailures) {
  auto account = sign_up(*service, fresh_email("indah"));
  auto api = service->api();
  // Each round stops at four failures, one short of the five that bring the wait in the test
  // above, and ends with a success that clears them. Without the clearing, the second round would
  // bring the account to eight.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 4; ++i) {
      auto res = post_json(api, "/auth/sign-in/email",
                           {{"email", account.email}, {"password", "salah-" + std::to_string(i)}});
      ASSERT_EQ(res->status, 401);
    }
    auto res = post_json(api, "/auth/sign-in/email",
                         {{"email", account.email}, {"password", "rahasia-sekali"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << "round " << round;
  }
}

// Twenty wrong passwords for made-up addresses from one client slow its next sign-in down;
// they do not refuse the right password of someone else there.
TEST(SignInLimits, FailuresFromOneAddressSlowItDownWithoutLockingAnyoneOut) {
  // A service of its own, so the count for this client address starts at zero.
  ServiceProcess service;
  auto api = service.api();
  // Every attempt names a new e-mail address, so no account collects more than one failure and
  // only the count of the client address grows to 20.
  for (int i = 0; i < 20; ++i) {
    auto res = api.Post("/auth/sign-in/email",
                        Json{{"email", fresh_email("spray")}, {"password", "tebak-tebak"}}.dump(),
                        "application/json");
    ASSERT_EQ(res->status, 401);
  }
  // This account has no failures of its own, so the wait measured below comes from the client
  // address.
  auto account = sign_up(service, fresh_email("ina"));
  auto [opened, waited] = timed([&] {
    return api.Post("/auth/sign-in/email",
                    Json{{"email", account.email}, {"password", "rahasia-sekali"}}.dump(),
                    "application/json");
  });
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status, 200) << opened->body;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
}

// Behind a trusted proxy the client is the one its X-Forwarded-For names: failures count per
// forwarded client, and sessions remember that address. From anyone else the header is ignored.
TEST(SignInLimits, ForwardedClientAddressesAreBelievedOnlyFromTrustedProxies) {
  // `forwarded` is the header to send, empty for none, and `client` the address the service must
  // settle on.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string forwarded;
    std::string client;
  };
  const Case cases[] = {
      {"no proxy trusted", {}, "203.0.113.9", "127.0.0.1"},
      {"trusted proxy, one hop", {"--trusted-proxies=127.0.0.1"}, "203.0.113.9", "203.0.113.9"},
      {"trusted proxy, spoofed left part",
       {"--trusted-proxies=127.0.0.1"},
       "198.51.100.7, 203.0.113.9",
       "203.0.113.9"},
      {"two trusted proxies",
       {"--trusted-proxies=127.0.0.1,10.0.0.2"},
       "203.0.113.9, 10.0.0.2",
       "203.0.113.9"},
      {"trusted proxy, garbage", {"--trusted-proxies=127.0.0.1"}, "kotak", "127.0.0.1"},
      {"trusted proxy, no header", {"--trusted-proxies=::1, 127.0.0.1"}, "", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The trusted proxies are start arguments, so each case needs its own process. It also starts
    // with no failures, which the exact count of 2 below relies on.
    ServiceProcess service(c.args);
    auto api = service.api();
    httplib::Headers headers;
    if (!c.forwarded.empty()) headers.emplace("X-Forwarded-For", c.forwarded);
    auto email = fresh_email("proksi");
    for (const char* password : {"salah-sekali", "salah-lagi"}) {
      api.Post("/auth/sign-in/email", headers,
               Json{{"email", email}, {"password", password}}.dump(), "application/json");
    }
    // Failures are stored under "address:" plus the client address, so the key shows which address
    // the service settled on. Both wrong passwords must be under it.
    EXPECT_EQ(count_rows(service,
                         "SELECT COUNT(*) FROM sign_in_failures WHERE limit_key = "
                         "'address:" +
                             c.client + "'"),
              2);
    auto account = sign_up(service, fresh_email("proksi"));
    auto opened = api.Post("/auth/sign-in/email", headers,
                           Json{{"email", account.email}, {"password", "rahasia-sekali"}}.dump(),
                           "application/json");
    ASSERT_EQ(opened->status, 200) << opened->body;
    // This request carries no X-Forwarded-For, so the address in the reply must have been stored
    // with the session at sign-in and not taken from the request that reads it.
    auto session = api.Get("/auth/get-session", bearer(body_of(opened)["token"]));
    EXPECT_EQ(body_of(session)["session"]["ipAddress"], c.client);
  }
}

}  // namespace
}  // namespace tavelo::testing
