/*
 * Checks sign-in with Google at two levels: the reading of an ID token as a plain function with a
 * fixed clock, and the full browser round trip against a running service. For the round trip, a
 * local HTTP server plays the token endpoint; a test first sets the claims it will hand out, then
 * starts a sign-in, takes the state from the returned URL and calls the service's callback as
 * Google's redirect would. The endpoint records the forms it receives, which shows what the
 * service sent and whether it asked at all. Endpoint and service live for the whole suite, so
 * those records add up from test to test.
 */
#include "auth/google_sign_in.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "query_escape.hpp"
#include "service_process.hpp"
#include "social_sign_in_client.hpp"

namespace tavelo::testing {
namespace {

// Passed in as the current time, so that expiry can be tested to the exact second.
constexpr std::int64_t kNow = 1'800'000'000;

// The length macro counts the closing NUL that sodium writes, so the buffer is one longer than the
// text: "[1]" gives 4 characters in 5 bytes. The resize cuts at that NUL; leaving it in would put
// a zero byte inside the token.
std::string base64url(const std::string& text) {
  std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                    text.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.find('\0'));
  return out;
}

// An ID token as Google's token endpoint hands it out: header, payload, signature.
std::string id_token(const Json& payload) {
  // The signature part is fixed text and is not computed from the payload, so the outcomes below
  // turn on the claims and the token's form.
  return base64url(R"({"alg":"RS256","typ":"JWT"})") + "." + base64url(payload.dump()) + ".c2ln";
}

// The accepted baseline. Tests change one claim at a time, so that a refusal can have just one
// cause.
Json google_claims(const std::string& email) {
  return {{"iss", "https://accounts.google.com"},
          {"aud", "tavelo-client.apps.googleusercontent.com"},
          {"sub", "1098765432"},
          {"email", email},
          {"email_verified", true},
          {"name", "Sari Google"},
          {"exp", kNow + 3600}};
}

TEST(GoogleIdToken, NamesTheAccountOnlyWhenItIsForUsFreshAndVerified) {
  const std::string client = "tavelo-client.apps.googleusercontent.com";
  struct Case {
    const char* what;
    std::string token;
    bool accepted;
  };
  auto with = [](const char* name, Json value) {
    Json claims = google_claims("sari@contoh.id");
    claims[name] = std::move(value);
    return id_token(claims);
  };
  Json unnamed = google_claims("sari@contoh.id");
  unnamed.erase("name");
  // The expired case has exp equal to kNow, so a token is already refused in the second it names.
  // The audience may be a list as long as our client id is in it, and email_verified may be the
  // text "true".
  const Case cases[] = {
      {"Google's token", id_token(google_claims("sari@contoh.id")), true},
      {"issuer without scheme", with("iss", "accounts.google.com"), true},
      {"audience list holding us", with("aud", Json::array({"other", client})), true},
      {"verified as text", with("email_verified", "true"), true},
      {"another issuer", with("iss", "https://evil.example"), false},
      {"another client", with("aud", "other.apps.googleusercontent.com"), false},
      {"expired", with("exp", kNow), false},
      {"unverified e-mail", with("email_verified", false), false},
      {"no subject", with("sub", ""), false},
      {"not a JWT", "abc", false},
      {"payload not base64url", "a.!!!.c", false},
      {"payload not an object", base64url("{}") + "." + base64url("[1]") + ".x", false},
  };
  for (const Case& c : cases) {
    const auto account = auth::account_from_id_token(c.token, client, kNow);
    EXPECT_EQ(account.has_value(), c.accepted) << c.what;
  }
  const auto account = auth::account_from_id_token(id_token(unnamed), client, kNow);
  ASSERT_TRUE(account) << account.error();
  // The provider is put before Google's own subject, which keeps it apart from an equal subject of
  // another provider.
  EXPECT_EQ(account->subject, "google:1098765432");
  EXPECT_EQ(account->email, "sari@contoh.id");
  EXPECT_EQ(account->name, "sari");
}

// Google's token endpoint as the service meets it: a form POST answered with an ID token.
class TokenEndpoint {
 public:
  // The port is bound here and not in the thread, so url() is right as soon as the constructor
  // returns, even if the thread has not begun to listen.
  TokenEndpoint() {
    server_.Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      forms_.push_back(req.params);
      res.set_content(Json{{"access_token", "ya29.x"}, {"id_token", id_token(claims_)}}.dump(),
                      "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // stop() has to come first: it makes listen_after_bind() return, and join() would otherwise wait
  // forever.
  ~TokenEndpoint() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/token"; }
  // Holds for every later token request until it is called again, so a test must set its claims
  // before it visits the callback.
  void answer(Json claims) {
    std::lock_guard lock(mutex_);
    claims_ = std::move(claims);
  }
  // Returns a copy made under the lock, since the server may add another form while the caller
  // still reads.
  std::vector<httplib::Params> forms() {
    std::lock_guard lock(mutex_);
    return forms_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards claims_ and forms_, which the test thread and the server's request handler both use.
  std::mutex mutex_;
  Json claims_;
  std::vector<httplib::Params> forms_;
};

class GoogleSignIn : public ::testing::Test {
 protected:
  // The secret file and the endpoint must exist before the service starts, because its arguments
  // carry the file's path and the endpoint's URL. The temporary stream closes at the end of its
  // statement, so the secret is fully written by then.
  static void SetUpTestSuite() {
    secret_file = std::filesystem::temp_directory_path() /
                  ("tavelo-google-secret-" + std::to_string(::getpid()));
    // The line ending is deliberate: the form checked later carries the secret without it, so the
    // service must strip it.
    std::ofstream(secret_file) << "s3cr3t-from-file\n";
    endpoint = std::make_unique<TokenEndpoint>();
    service = std::make_unique<ServiceProcess>(
        std::vector<std::string>{"--google-client-id", "tavelo-client.apps.googleusercontent.com",
                                 "--google-client-secret-file", secret_file.string(),
                                 "--google-token-url", endpoint->url()});
  }
  static void TearDownTestSuite() {
    // The service goes first, while the endpoint it calls and the file it was given are still
    // there.
    service.reset();
    endpoint.reset();
    std::filesystem::remove(secret_file);
  }
  static inline std::filesystem::path secret_file;
  static inline std::unique_ptr<TokenEndpoint> endpoint;
  static inline std::unique_ptr<ServiceProcess> service;

  // With disableRedirect the answer is a 200 with the Google URL in its body, which the test can
  // take apart without ever contacting Google.
  static std::string start(const std::string& callback) {
    auto res = service->web().Post(
        "/auth/sign-in/social", {{"Origin", service->web_origin()}},
        Json{{"provider", "google"}, {"callbackURL", callback}, {"disableRedirect", true}}.dump(),
        "application/json");
    EXPECT_EQ(res->status, 200) << res->body;
    return body_of(res)["url"].get<std::string>();
  }
};

TEST_F(GoogleSignIn, GoogleReturnsTheBrowserWithACodeTheServiceTradesForTheAccount) {
  const std::string email = fresh_email("sari.google");
  endpoint->answer(google_claims(email));
  const std::string callback = service->web_origin() + "/auth/callback?nativeState=" +
                               "0f4c2a8e-3b1d-4c6e-9a7f-2d5b8c1e4f60";
  const std::string url = start(callback);
  const std::string redirect = service->web_origin() + "/auth/callback/google";
  EXPECT_TRUE(url.starts_with(
      "https://accounts.google.com/o/oauth2/v2/auth?client_id=tavelo-client.apps."
      "googleusercontent.com&redirect_uri=" +
      tavelo::query_escape(redirect) + "&response_type=code&scope=openid%20email%20profile&state="))
      << url;
  const std::string state = query_value(url, "state");
  ASSERT_FALSE(state.empty());

  // The code is escaped in the query. The service must decode it once, since the form below is
  // expected to hold "4/0Abc".
  auto back = service->web().Get("/auth/callback/google?state=" + state + "&code=4%2F0Abc");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->status, 302) << back->body;
  EXPECT_EQ(back->get_header_value("Location"), callback);
  const auto forms = endpoint->forms();
  // Forms are not cleared between tests, so this count relies on no earlier test of the suite
  // having traded a code.
  ASSERT_EQ(forms.size(), 1u);
  const httplib::Params expected{{"grant_type", "authorization_code"},
                                 {"code", "4/0Abc"},
                                 {"client_id", "tavelo-client.apps.googleusercontent.com"},
                                 {"client_secret", "s3cr3t-from-file"},
                                 {"redirect_uri", redirect}};
  EXPECT_EQ(forms[0], expected);
  const auto cookie = back->get_header_value("Set-Cookie");
  // Cuts the token out of the cookie header: it begins right after "tavelo_session=" and ends
  // before the next semicolon, where the cookie's attributes start.
  const auto token_start = cookie.find("tavelo_session=") + std::string("tavelo_session=").size();
  const auto token = cookie.substr(token_start, cookie.find(';', token_start) - token_start);
  auto me = service->api().Get("/users/me", bearer(token));
  EXPECT_EQ(body_of(me)["email"], email);

  // The state is spent: Google's redirect replayed signs nobody in.
  auto replay = service->web().Get("/auth/callback/google?state=" + state + "&code=4%2F0Abc");
  EXPECT_EQ(replay->status, 400);
  // Still one form: the spent state was refused before the code was sent to the token endpoint
  // again.
  EXPECT_EQ(endpoint->forms().size(), 1u);
}

// Once the state is accepted, a failure goes back to the app's callback as a redirect with the
// error in its query, unlike a replayed state, which gets a plain 400. No cookie may come with it.
TEST_F(GoogleSignIn, ATokenForAnotherClientEndsAtTheCallbackWithAnError) {
  Json claims = google_claims(fresh_email("lain"));
  claims["aud"] = "someone-else.apps.googleusercontent.com";
  endpoint->answer(claims);
  const std::string url = start(service->web_origin() + "/auth/callback");
  auto back =
      service->web().Get("/auth/callback/google?state=" + query_value(url, "state") + "&code=x");
  ASSERT_EQ(back->status, 302);
  // The message holds spaces, so the Location is decoded before the comparison; the true also
  // turns "+" into a space, which accepts either way of escaping them.
  EXPECT_EQ(httplib::detail::decode_url(back->get_header_value("Location"), true),
            service->web_origin() + "/auth/callback?error=Login Google gagal. Silakan coba lagi.");
  EXPECT_TRUE(back->get_header_value("Set-Cookie").empty());
}

}  // namespace
}  // namespace tavelo::testing
