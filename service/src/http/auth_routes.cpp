// Sign-in endpoints under "/auth", speaking the wire protocol of the better-auth client:
// POST /sign-up/email, POST /sign-in/email, GET /get-session, POST /sign-out, plus the
// stored-token bridge and the desktop hand-off.

#include <thread>

#include "auth/crypto.hpp"
#include "db/sign_in_attempts_store.hpp"
#include "http/access.hpp"
#include "http/auth_guard.hpp"
#include "http/client_address.hpp"
#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "http/session_cookie.hpp"
#include "http/wire.hpp"

namespace tavelo::http {
namespace {

// Counted in characters and enforced at sign-up; sign-in only has a byte ceiling derived from the
// maximum.
constexpr std::size_t kMinPassword = 8;
constexpr std::size_t kMaxPassword = 128;

HttpError auth_error(int status, std::string message, std::string code) {
  return HttpError{status, std::move(message), std::move(code)};
}

// One answer for an unknown address, a wrong password and an oversized one, so the reply does not
// tell them apart.
HttpError invalid_credentials() {
  return auth_error(401, "Email atau kata sandi salah.", "INVALID_EMAIL_OR_PASSWORD");
}

std::expected<std::string, HttpError> read_email(const Json& body) {
  auto text = optional_text(body, "email", "Email", 320);
  if (!text) return std::unexpected(text.error());
  // A missing email and one that cannot be normalised give the same 400. Account lookup and the
  // failure counter both use the normalised form, so spellings that normalise alike share them.
  auto email = *text ? normalized_email(**text) : std::nullopt;
  if (!email) return std::unexpected(auth_error(400, "Alamat email tidak valid.", "INVALID_EMAIL"));
  return *email;
}

std::expected<std::string, HttpError> read_password(const Json& body) {
  auto it = body.find("password");
  // Taken as typed, without trimming, since spaces may belong to the password.
  if (it == body.end() || !it->is_string() || it->get<std::string>().empty()) {
    return std::unexpected(auth_error(400, "Kata sandi wajib diisi.", "INVALID_PASSWORD"));
  }
  return it->get<std::string>();
}

// The caller's address and browser, remembered with the session.
std::optional<std::string> user_agent(const Request& req) {
  auto agent = req.header("User-Agent");
  if (agent && agent->size() > 512) agent->resize(512);
  return agent;
}

// Sign-up and sign-in end here. The token goes out twice, in the body and in the cookie, and body
// brings the fields that only one of them answers, such as sign-in's redirect.
Reply signed_in(const Request& req, const db::NewSession& made, const db::User& user, Json body) {
  body["token"] = made.token;
  body["user"] = user_json(user);
  auto reply = Reply::json(std::move(body));
  reply.headers.emplace_back("Set-Cookie", session_cookie(req.origin, made.token));
  return reply;
}

// Verifying against a fixed hash when the account does not exist keeps the answer time the
// same, so that the time does not tell which addresses have accounts.
const std::string& decoy_hash() {
  // Hashed on first use and kept; a local static is initialised once even when several threads
  // arrive together.
  static const std::string hash = auth::hash_password("decoy-password").value_or("");
  return hash;
}

struct Credentials {
  Json body;
  std::string email;
  std::string password;
};

// The first bad field decides the error, email before password. The body moves along because
// sign-up still reads the name from it.
std::expected<Credentials, HttpError> read_credentials(const Request& req) {
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto email = read_email(*body);
  if (!email) return std::unexpected(email.error());
  auto password = read_password(*body);
  if (!password) return std::unexpected(password.error());
  return Credentials{std::move(*body), std::move(*email), std::move(*password)};
}

Result sign_up(const Request& req, Services& services) {
  auto credentials = read_credentials(req);
  if (!credentials) return std::unexpected(credentials.error());
  const auto& body = credentials->body;
  const auto& email = credentials->email;
  const auto& password = credentials->password;
  // Characters, not bytes: a password of eight two-byte letters is 16 bytes long and still just
  // meets the minimum.
  auto length = utf8_length(password);
  if (length < kMinPassword) {
    return std::unexpected(auth_error(400, "Kata sandi minimal 8 karakter", "PASSWORD_TOO_SHORT"));
  }
  if (length > kMaxPassword) {
    return std::unexpected(
        auth_error(400, "Kata sandi maksimal 128 karakter.", "PASSWORD_TOO_LONG"));
  }
  auto name = optional_text(body, "name", "Nama", 100);
  if (!name) return std::unexpected(name.error());
  std::string display_name = *name ? trimmed(**name) : "";
  // A missing or blank name falls back to the part of the email before the @.
  if (display_name.empty()) display_name = email.substr(0, email.find('@'));

  // Password hashing is slow by design, so it runs before the write transaction rather than inside
  // it.
  auto hash = auth::hash_password(password);
  if (!hash) return std::unexpected(HttpError::internal(hash.error()));
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    // Lookup and insert share one write transaction, and the session is made in it too, so a new
    // account and its first session are written together.
    auto existing = db::find_user_by_email(c, email);
    if (!existing) return std::unexpected(HttpError::internal(existing.error()));
    if (*existing) {
      return std::unexpected(
          auth_error(422, "Email sudah terdaftar. Silakan masuk.", "USER_ALREADY_EXISTS"));
    }
    auto user = db::insert_user(c, email, display_name, *hash, false);
    if (!user) return std::unexpected(HttpError::internal(user.error()));
    auto made = db::create_session(c, user->id, client_address(req.raw, services.settings),
                                   user_agent(req), std::nullopt);
    if (!made) return std::unexpected(HttpError::internal(made.error()));
    return signed_in(req, *made, *user, Json::object());
  });
}

Result sign_in(const Request& req, Services& services) {
  auto credentials = read_credentials(req);
  if (!credentials) return std::unexpected(credentials.error());
  const auto& email = credentials->email;
  const auto& password = credentials->password;
  // A UTF-8 character takes at most 4 bytes, so a password of 128 characters fits in 512 bytes and
  // anything longer cannot match. It is refused before any wait, lookup or hashing.
  if (password.size() > 4 * kMaxPassword) return std::unexpected(invalid_credentials());

  // Failures slow every later attempt on the account and from the client address down, but a
  // right password always opens: refusing it would hand anyone who fails on purpose a way to
  // lock the owner, or everyone behind one address, out.
  const std::string account_key = "account:" + email;
  const std::string address_key = "address:" + client_address(req.raw, services.settings);
  auto account_wait = services.account_attempts.backoff(account_key);
  if (!account_wait) return std::unexpected(HttpError::internal(account_wait.error()));
  auto address_wait = services.address_attempts.backoff(address_key);
  if (!address_wait) return std::unexpected(HttpError::internal(address_wait.error()));
  // The longer wait counts, not the sum: 2 s and 5 s give 5 s. Sleeping before the lookup keeps
  // this delay independent of whether the account exists.
  std::this_thread::sleep_for(std::max(*account_wait, *address_wait));

  // No user, or a user without a password hash, both leave hash empty and lead to the decoy below.
  struct Found {
    std::optional<db::User> user;
    std::optional<std::string> hash;
  };
  // The read transaction ends before the slow password check starts.
  auto found = db::transact(services.db, db::Access::read,
                            [&](db::Connection& c) -> std::expected<Found, HttpError> {
                              auto user = db::find_user_by_email(c, email);
                              if (!user) return std::unexpected(HttpError::internal(user.error()));
                              if (!*user) return Found{};
                              auto hash = db::password_hash_of(c, (*user)->id);
                              if (!hash) return std::unexpected(HttpError::internal(hash.error()));
                              return Found{*user, *hash};
                            });
  if (!found) return std::unexpected(found.error());
  // The comma expression runs the verification for its cost, drops the result and yields false, so
  // even a password equal to the decoy's cannot sign in.
  bool valid = found->hash ? auth::verify_password(*found->hash, password)
                           : (auth::verify_password(decoy_hash(), password), false);
  if (!valid) {
    // The address is counted only after the account was; if either write fails the caller gets a
    // 500 instead of the usual 401.
    auto recorded = services.account_attempts.record(account_key);
    if (recorded) recorded = services.address_attempts.record(address_key);
    if (!recorded) return std::unexpected(HttpError::internal(recorded.error()));
    return std::unexpected(invalid_credentials());
  }
  // In the session's own transaction: a sign-in is one write, not two.
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    // Must be the key used for backoff and record above. Only the account is cleared; failures
    // counted for the address stay, so signing in to one account does not reset them.
    if (auto forgotten = db::forget_sign_in_failures(c, account_key); !forgotten) {
      return std::unexpected(HttpError::internal(forgotten.error()));
    }
    // found->user is set here: valid needs a hash, and a hash is only filled in together with its
    // user.
    auto made = db::create_session(c, found->user->id, client_address(req.raw, services.settings),
                                   user_agent(req), std::nullopt);
    if (!made) return std::unexpected(HttpError::internal(made.error()));
    return signed_in(req, *made, *found->user, {{"redirect", false}, {"url", nullptr}});
  });
}

Result get_session(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) {
    // Not being signed in is a normal answer for this endpoint, JSON null; other failures keep
    // their error.
    if (caller.error().status == 401) return Reply::json(nullptr);
    return std::unexpected(caller.error());
  }
  return Reply::json({{"session", session_json(caller->session, caller->token)},
                      {"user", user_json(caller->user)}});
}

Result sign_out(const Request& req, Services& services) {
  // A request without a token skips the database and still gets its cookie cleared; a token with
  // no session does too. A database error returns first and leaves the cookie in place.
  if (auto token = session_token(req, services)) {
    auto ended = db::transact(services.db, db::Access::write,
                              [&](db::Connection& c) -> std::expected<void, HttpError> {
                                auto session = db::find_session(c, *token);
                                if (!session)
                                  return std::unexpected(HttpError::internal(session.error()));
                                if (!*session) return {};
                                auto deleted = db::delete_session(c, (*session)->id);
                                if (!deleted)
                                  return std::unexpected(HttpError::internal(deleted.error()));
                                return {};
                              });
    if (!ended) return std::unexpected(ended.error());
  }
  auto reply = Reply::json({{"success", true}});
  reply.headers.emplace_back("Set-Cookie", cleared_session_cookie(req.origin));
  return reply;
}

// Turns a token that a browser still holds in its storage into the cookie session.
Result bridge(const Request& req, Services& services) {
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto token = required_text(*body, "token", "Token", 512);
  if (!token) return std::unexpected(token.error());
  // Only a lookup, hence read access: the cookie gets the same token, not a new session.
  auto session =
      db::transact(services.db, db::Access::read,
                   [&](db::Connection& c) -> std::expected<std::optional<db::Session>, HttpError> {
                     auto found = db::find_session(c, *token);
                     if (!found) return std::unexpected(HttpError::internal(found.error()));
                     return *found;
                   });
  if (!session) return std::unexpected(session.error());
  if (!*session) return std::unexpected(HttpError{401, "Sesi berakhir. Masuk kembali.", {}});
  auto reply = Reply::json({{"success", true}});
  reply.headers.emplace_back("Set-Cookie", session_cookie(req.origin, *token));
  return reply;
}

// Hands a desktop window a session of its own, once, for the browser session that a desktop
// sign-in made; the header must carry the state that the window started that sign-in with.
Result native_session(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto state = req.header("X-Tavelo-Native-Transfer").value_or("");
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    // Shared by the two refusals, so a missing header and a state that does not match read the
    // same.
    HttpError refused{
        403, "Sesi Google belum dapat diserahkan ke aplikasi. Coba lagi dari Tavelo.", {}};
    if (state.empty()) return std::unexpected(refused);
    // Taking the state and creating the session happen in one write transaction, and the state is
    // looked for under the session the caller is signed in with.
    auto taken = db::take_transfer_state(c, caller->session.id, state);
    if (!taken) return std::unexpected(HttpError::internal(taken.error()));
    if (!*taken) return std::unexpected(refused);
    auto made = db::create_session(c, caller->user.id, client_address(req.raw, services.settings),
                                   user_agent(req), std::nullopt);
    if (!made) return std::unexpected(HttpError::internal(made.error()));
    // The new token goes back in the body only; no cookie is set, so the browser keeps its own
    // session.
    return Reply::json(
        {{"session", session_json(made->session, made->token)}, {"user", user_json(caller->user)}});
  });
}

}  // namespace

void register_auth_routes(Router& router, Services& services) {
  // Wraps a handler so that the origin and JSON checks run before it sees the request. The handler
  // is captured by value because the wrapper outlives this call, services by reference because it
  // is shared.
  auto guarded = [&services](ServiceHandler handler) -> Handler {
    return [&services, handler](const Request& req) -> Result {
      if (auto allowed = check_auth_post(req, services); !allowed) {
        return std::unexpected(allowed.error());
      }
      return handler(req, services);
    };
  };
  router.auth(Method::post, "/sign-up/email", guarded(sign_up));
  router.auth(Method::post, "/sign-in/email", guarded(sign_in));
  router.auth(Method::post, "/sign-out", guarded(sign_out));
  router.auth(Method::post, "/bridge", guarded(bridge));
  // The GET routes skip the guard, which would demand a JSON content type.
  router.auth(Method::get, "/get-session", bound(services, get_session));
  router.auth(Method::get, "/native-session", bound(services, native_session));
}

}  // namespace tavelo::http
