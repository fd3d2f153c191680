// Social sign-in ("google"): POST /sign-in/social starts it and answers the provider's sign-in
// URL; the provider returns the browser to GET /callback/google with a one-time code, which
// becomes a session cookie and a redirect to the client's callback URL. The provider is Google
// when the service has an OAuth client there (settings), or the loopback development page
// (dev_sign_in_routes.cpp) when it was started with --dev-sign-in.

#include <chrono>

#include "auth/google_sign_in.hpp"
#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "db/sessions_store.hpp"
#include "http/auth_guard.hpp"
#include "http/client_address.hpp"
#include "http/json_input.hpp"
#include "http/oauth_form.hpp"
#include "http/routes.hpp"
#include "http/session_cookie.hpp"
#include "query_escape.hpp"

namespace tavelo::http {
namespace {

HttpError auth_error(int status, std::string message, std::string code) {
  return HttpError{status, std::move(message), std::move(code)};
}

// Answered when a state finds no pending sign-in, on both the Google and the development path.
constexpr const char* kUnknownSignIn =
    "Sesi login sudah kedaluwarsa atau tidak dikenali. Silakan coba lagi.";

// Both values are needed; with only one set, start() answers PROVIDER_NOT_CONFIGURED unless
// development sign-in is on.
bool google_configured(const Settings& settings) {
  return !settings.google_client_id.empty() && !settings.google_client_secret.empty();
}

auth::GoogleClient google_client(const Settings& settings) {
  return {settings.google_client_id, settings.google_client_secret, settings.google_token_url};
}

// Google sends the browser back here; the same address goes with the code when it is traded.
std::string google_redirect_uri(const Request& req, const Services& services) {
  // Built from the current request, in start() and again in finish_at_google(). OAuth requires the
  // two values to be equal, so the browser has to come back to the origin it started from. The
  // path is the "/callback/google" route below, which the router serves under "/auth".
  return own_origin(req, services) + "/auth/callback/google";
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Accepts 20 to 64 characters, each a hexadecimal digit of either case or a hyphen. A UUID in its
// usual 36-character form passes; a 19-character value does not.
bool valid_transfer_state(const std::string& state) {
  if (state.size() < 20 || state.size() > 64) return false;
  for (char ch : state) {
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    if (!std::isxdigit(static_cast<unsigned char>(ch)) && ch != '-') return false;
  }
  return true;
}

// The `nativeState` query parameter of a callback URL, when it has the form of a state.
std::optional<std::string> transfer_state_of(const std::string& url) {
  auto query_start = url.find('?');
  if (query_start == std::string::npos) return std::nullopt;
  // Leaves out the fragment: in "/cb?a=1#top" the '?' is at 3 and the '#' at 7, so 7 - 3 - 1 = 3
  // characters, "a=1", are kept. Without a '#' the length is huge and substr stops at the end of
  // the string.
  auto query = url.substr(query_start + 1, url.find('#') - query_start - 1);
  auto value = first_form_value(query, "nativeState");
  if (!value) return std::nullopt;
  auto state = trimmed(*value);
  if (!valid_transfer_state(state)) return std::nullopt;
  return state;
}

// Puts the parameter before any fragment, since a browser does not send what follows '#'.
// "/cb?a=1#top" with error=x becomes "/cb?a=1&error=x#top", and "/cb" becomes "/cb?error=x". Only
// the value is escaped, so the name must already be fit for a URL.
std::string with_query(const std::string& url, const std::string& name, const std::string& value) {
  auto fragment = url.find('#');
  auto base = url.substr(0, fragment);
  auto tail = fragment == std::string::npos ? "" : url.substr(fragment);
  base += base.find('?') == std::string::npos ? '?' : '&';
  return base + name + "=" + query_escape(value) + tail;
}

// Has three outcomes: an empty optional when the field is missing or empty, the URL that
// trusted_redirect returned, or an error. Callers must check for the error before they look at the
// optional.
std::expected<std::optional<std::string>, HttpError> optional_redirect(const Request& req,
                                                                       const Services& services,
                                                                       const Json& body,
                                                                       const std::string& field) {
  auto text = optional_text(body, field, field, 2048);
  if (!text) return std::unexpected(text.error());
  if (!*text || (*text)->empty()) return std::optional<std::string>{};
  auto url = trusted_redirect(req, services, **text);
  if (!url)
    return std::unexpected(auth_error(403, "URL callback tidak valid.", "INVALID_CALLBACKURL"));
  return url;
}

Result start(const Request& req, Services& services) {
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto provider = optional_text(*body, "provider", "Penyedia", 50);
  if (!provider) return std::unexpected(provider.error());
  if (!*provider || **provider != "google") {
    return std::unexpected(auth_error(404, "Penyedia login tidak didukung.", "PROVIDER_NOT_FOUND"));
  }
  // Development sign-in takes precedence, so the Google settings matter only when it is off.
  if (!services.settings.dev_sign_in && !google_configured(services.settings)) {
    return std::unexpected(
        auth_error(400, "Login Google belum tersedia di server ini.", "PROVIDER_NOT_CONFIGURED"));
  }
  auth::PendingSignIn pending;
  pending.provider = "google";
  auto callback = optional_redirect(req, services, *body, "callbackURL");
  if (!callback) return std::unexpected(callback.error());
  // Without a callback URL the user lands on the root of the origin that served this request.
  pending.callback_url = callback->value_or(own_origin(req, services) + "/");
  auto error_callback = optional_redirect(req, services, *body, "errorCallbackURL");
  if (!error_callback) return std::unexpected(error_callback.error());
  pending.error_callback_url = *error_callback;
  auto new_user_callback = optional_redirect(req, services, *body, "newUserCallbackURL");
  if (!new_user_callback) return std::unexpected(new_user_callback.error());
  pending.new_user_callback_url = *new_user_callback;
  // Read from the callback URL already checked above. It stays with the pending sign-in until
  // callback() passes it to create_session.
  pending.transfer_state = transfer_state_of(pending.callback_url);
  bool disable_redirect = body->value("disableRedirect", false) == true;

  // Begins the sign-in only after every field has been checked, so a refused request leaves
  // nothing pending. The returned state is what the callback later uses to find these URLs again.
  auto state = services.social.begin(pending);
  if (!state) return std::unexpected(HttpError::internal(state.error()));
  auto url = services.settings.dev_sign_in
                 ? own_origin(req, services) + "/auth/dev-sign-in?state=" + query_escape(*state)
                 : auth::google_authorization_url(google_client(services.settings),
                                                  google_redirect_uri(req, services), *state);
  // The URL is answered even when the client asked for no redirect; the flag only tells the client
  // whether to go there itself.
  return Reply::json({{"url", url}, {"redirect", !disable_redirect}});
}

// Trades Google's code for the account; the sign-in is consumed whatever the outcome.
std::expected<auth::SocialStates::Finished, Result> finish_at_google(const Request& req,
                                                                     Services& services,
                                                                     const std::string& state) {
  // Taken before the code is traded, so a second callback with the same state finds nothing. A
  // failed take is an internal error, while an empty result means the state is unknown.
  auto taken = services.social.take(state);
  if (!taken || !*taken) {
    auto error =
        taken ? HttpError::bad_request(kUnknownSignIn) : HttpError::internal(taken.error());
    // The error type here is a whole Result, because a failure may be an HttpError or a redirect.
    // The inner unexpected makes a failed Result, and the outer one marks it as this function's
    // error.
    return std::unexpected(Result(std::unexpected(std::move(error))));
  }
  auto& pending = *taken;
  auto account =
      auth::exchange_google_code(google_client(services.settings), req.query("code").value_or(""),
                                 google_redirect_uri(req, services), now_seconds());
  // The browser is in the middle of a navigation here, so the failure travels as an "error"
  // parameter to the client's own page. The ordinary callback URL serves when no error URL was
  // given.
  if (!account) {
    auto target = pending->error_callback_url.value_or(pending->callback_url);
    return std::unexpected(Result(
        Reply::redirect(with_query(target, "error", "Login Google gagal. Silakan coba lagi."))));
  }
  return auth::SocialStates::Finished{std::move(*pending), std::move(*account)};
}

Result callback(const Request& req, Services& services) {
  auto state = req.query("state").value_or("");
  // The provider reports a refused or cancelled sign-in this way, without a usable code. Taking
  // the state ends the pending sign-in and yields the URL to return to.
  if (auto error = req.query("error")) {
    auto taken = services.social.take(state);
    if (!taken) return std::unexpected(HttpError::internal(taken.error()));
    auto& abandoned = *taken;
    if (!abandoned) return std::unexpected(HttpError::bad_request("Sesi login tidak dikenali."));
    auto target = abandoned->error_callback_url.value_or(abandoned->callback_url);
    // Cuts the provider's text to 200 bytes to keep the redirect URL short.
    return Reply::redirect(with_query(target, "error", error->substr(0, 200)));
  }
  std::optional<auth::SocialStates::Finished> finished;
  if (services.settings.dev_sign_in) {
    auto done = services.social.finish(state, req.query("code").value_or(""));
    if (!done) return std::unexpected(HttpError::internal(done.error()));
    finished = std::move(*done);
    if (!finished) return std::unexpected(HttpError::bad_request(kUnknownSignIn));
  } else {
    auto traded = finish_at_google(req, services, state);
    // Already a complete answer, either an error or a redirect, so it is returned as it stands.
    if (!traded) return std::move(traded.error());
    finished = std::move(*traded);
  }
  const auto& account = finished->account;
  // Linking the account, ending old access and creating the session share one write transaction.
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    auto linked = db::user_for_identity(c, finished->sign_in.provider, account.subject,
                                        account.email, account.name);
    if (!linked) return std::unexpected(HttpError::internal(linked.error()));
    // This must come before create_session: deleting the user's sessions afterwards would remove
    // the new one too.
    if (linked->claimed) {
      // Whoever set the dropped password may hold sessions and AI connections made with it.
      auto ended = db::delete_sessions_of(c, linked->user.id);
      // Runs only if the sessions were deleted, so the single check below covers both steps.
      if (ended) ended = db::end_grants_of_user(c, linked->user.id, now_iso_utc());
      if (!ended) return std::unexpected(HttpError::internal(ended.error()));
    }
    auto made = db::create_session(c, linked->user.id, client_address(req.raw, services.settings),
                                   req.header("User-Agent"), finished->sign_in.transfer_state);
    if (!made) return std::unexpected(HttpError::internal(made.error()));
    // The new-user URL needs both a user created just now and a URL given at the start; otherwise
    // the ordinary callback URL is used.
    auto target = linked->created && finished->sign_in.new_user_callback_url
                      ? *finished->sign_in.new_user_callback_url
                      : finished->sign_in.callback_url;
    auto reply = Reply::redirect(target);
    // The cookie travels on the redirect itself, so the browser already holds the session when it
    // requests the target page.
    reply.headers.emplace_back("Set-Cookie", session_cookie(req.origin, made->token));
    return reply;
  });
}

}  // namespace

// The POST needs its own lambda because check_auth_post has to pass before start() reads the body.
// The callback has no such step, so bound is enough.
void register_social_routes(Router& router, Services& services) {
  router.auth(Method::post, "/sign-in/social", [&services](const Request& req) -> Result {
    if (auto allowed = check_auth_post(req, services); !allowed) {
      return std::unexpected(allowed.error());
    }
    return start(req, services);
  });
  router.auth(Method::get, "/callback/google", bound(services, callback));
}

}  // namespace tavelo::http
