// The development stand-in for Google's sign-in page, on loopback only and only when the
// service was started with --dev-sign-in: the user types an e-mail address and a name, and
// the page returns to the social sign-in callback as Google would.

#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "query_escape.hpp"

namespace tavelo::http {
namespace {

// Going byte by byte suits UTF-8, as the five replaced characters are ASCII and do not occur
// inside longer sequences. Both quote marks are covered, so the result can also stand inside a
// quoted attribute.
std::string escape_html(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(ch);
    }
  }
  return out;
}

// The state travels in a hidden field, so the POST can name the same pending sign-in. An empty
// error leaves the notice out.
std::string page(const std::string& state, const std::string& error) {
  std::string notice =
      error.empty() ? "" : "<p class=\"error\" role=\"alert\">" + escape_html(error) + "</p>";
  return R"(<!doctype html>
<html lang="id"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Masuk dengan Google (pengembangan)</title>
<style>
body{font-family:system-ui,sans-serif;max-width:24rem;margin:4rem auto;padding:0 1rem}
label{display:block;margin-top:1rem}input{width:100%;padding:.5rem;box-sizing:border-box}
button{margin-top:1.5rem;padding:.6rem 1.2rem}.error{color:#b00020}
</style></head><body>
<h1>Masuk dengan Google</h1>
<p>Halaman pengembangan ini menggantikan Google di komputer ini. Ketik akun yang ingin dipakai.</p>
)" + notice +
         R"(
<form method="post" action="/auth/dev-sign-in">
<input type="hidden" name="state" value=")" +
         escape_html(state) + R"(">
<label for="email">Email</label><input id="email" name="email" type="email" required autofocus>
<label for="name">Nama</label><input id="name" name="name" type="text" maxlength="100">
<button type="submit" id="continue">Lanjutkan</button>
</form></body></html>
)";
}

}  // namespace

void register_dev_sign_in_routes(Router& router, Services& services) {
  // Without the setting, neither route is added to the router.
  if (!services.settings.dev_sign_in) return;
  router.auth(Method::get, "/dev-sign-in", [&services](const Request& req) -> Result {
    auto state = req.query("state").value_or("");
    auto pending = services.social.pending(state);
    // The result has two layers: an outer error means the lookup failed, while an empty or false
    // inner value means this state is no longer waiting.
    if (!pending) return std::unexpected(HttpError::internal(pending.error()));
    if (!*pending) {
      return std::unexpected(HttpError::bad_request(
          "Sesi login sudah kedaluwarsa. Silakan mulai lagi dari aplikasi."));
    }
    return Reply::html(page(state, ""));
  });
  router.auth(Method::post, "/dev-sign-in", [&services](const Request& req) -> Result {
    auto state = req.raw.get_param_value("state");
    auto email = normalized_email(req.raw.get_param_value("email"));
    // After a bad e-mail address the form is shown again only if the sign-in is still pending,
    // since otherwise a corrected one could not succeed.
    if (!email) {
      auto pending = services.social.pending(state);
      if (!pending) return std::unexpected(HttpError::internal(pending.error()));
      if (!*pending) {
        return std::unexpected(HttpError::bad_request("Sesi login sudah kedaluwarsa."));
      }
      auto reply = Reply::html(page(state, "Alamat email tidak valid."));
      reply.status = 400;
      return reply;
    }
    auto name = trimmed(req.raw.get_param_value("name"));
    // The form's maxlength binds only the browser, so the limit is checked again here. A name of
    // 101 characters is dropped, not cut, and then replaced like a blank one by the part of the
    // e-mail before '@'.
    if (utf8_length(name) > 100) name.clear();
    if (name.empty()) name = email->substr(0, email->find('@'));
    // The "dev:" prefix goes before the normalized e-mail, so the same e-mail gives the same first
    // value each time.
    auto granted = services.social.grant(state, {"dev:" + *email, *email, name});
    if (!granted) return std::unexpected(HttpError::internal(granted.error()));
    const auto& code = *granted;
    // A grant can succeed without a code; that is answered as an expired sign-in.
    if (!code) {
      return std::unexpected(HttpError::bad_request("Sesi login sudah kedaluwarsa."));
    }
    // Both values are escaped because a raw '&' in either would start a new parameter.
    return Reply::redirect("/auth/callback/google?code=" + query_escape(*code) +
                           "&state=" + query_escape(state));
  });
}

}  // namespace tavelo::http
