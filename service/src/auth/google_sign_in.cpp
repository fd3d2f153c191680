/*
 * Signs a user in with Google by the authorization code flow. The browser is first sent to the
 * authorization URL; the code it brings back is then exchanged at the token endpoint for an ID
 * token, whose claims become the account. Both steps must use the same client and redirect URI, or
 * Google refuses the exchange. Every failure comes back as a text, and an account is made only
 * after issuer, audience, expiry and e-mail have passed.
 */
#include "auth/google_sign_in.hpp"

#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "query_escape.hpp"

namespace tavelo::auth {
namespace {

using nlohmann::json;

// Decodes the middle one of a JWT's three dot-separated parts and does not read the other two. In
// "aa.bb.cc" the dots are at 2 and 5, so the part starts at 3 and is 5 - 2 - 1 = 2 long.
std::expected<json, std::string> token_payload(std::string_view id_token) {
  const auto first_dot = id_token.find('.');
  const auto second_dot =
      id_token.find('.', first_dot == std::string_view::npos ? 0 : first_dot + 1);
  if (first_dot == std::string_view::npos || second_dot == std::string_view::npos) {
    return std::unexpected("the ID token is not a JWT");
  }
  const std::string_view encoded = id_token.substr(first_dot + 1, second_dot - first_dot - 1);
  // Base64 needs four characters for three bytes, so a buffer as long as the encoded text has room
  // enough.
  std::vector<unsigned char> bytes(encoded.size());
  std::size_t length = 0;
  // JWTs leave out the "=" padding, hence this variant. With no end pointer given, a leftover
  // character makes the decoding fail.
  if (sodium_base642bin(bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return std::unexpected("the ID token's payload is not base64url");
  }
  // With exceptions off, broken or empty JSON gives a discarded value, which the object check
  // below refuses.
  json payload = json::parse(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length),
                             nullptr, false);
  if (!payload.is_object()) return std::unexpected("the ID token's payload is not a JSON object");
  return payload;
}

// A missing member and one of another type both read as empty text, so callers need only one test.
std::string text_member(const json& object, const char* name) {
  const auto member = object.find(name);
  return member != object.end() && member->is_string() ? member->get<std::string>() : "";
}

}  // namespace

std::string google_authorization_url(const GoogleClient& client, std::string_view redirect_uri,
                                     std::string_view state) {
  // The scopes decide what the ID token holds: "openid" makes Google issue one, "email" adds the
  // address that account_from_id_token insists on, and "profile" adds the name.
  return std::string(kGoogleAuthorizationEndpoint) +
         "?client_id=" + query_escape(client.client_id) +
         "&redirect_uri=" + query_escape(redirect_uri) +
         "&response_type=code&scope=openid%20email%20profile&state=" + query_escape(state);
}

std::expected<ProviderAccount, std::string> account_from_id_token(std::string_view id_token,
                                                                  std::string_view client_id,
                                                                  std::int64_t now_seconds) {
  auto payload = token_payload(id_token);
  if (!payload) return std::unexpected(payload.error());
  const std::string issuer = text_member(*payload, "iss");
  // Google writes its issuer both with and without the scheme.
  if (issuer != "https://accounts.google.com" && issuer != "accounts.google.com") {
    return std::unexpected("the ID token comes from " + issuer + ", not Google");
  }
  const auto audience = payload->find("aud");
  // The audience may be a single string or a list; in a list it is enough that this client is
  // among the entries.
  const bool for_us =
      audience != payload->end() &&
      ((audience->is_string() && *audience == client_id) ||
       (audience->is_array() && std::ranges::find(*audience, json(client_id)) != audience->end()));
  if (!for_us) return std::unexpected("the ID token was issued to another client");
  const auto expires = payload->find("exp");
  // There is no leeway: at second 1000 a token with "exp" 1000 is refused and one with 1001
  // passes. A missing or non-numeric value counts as expired.
  if (expires == payload->end() || !expires->is_number() ||
      expires->get<double>() <= static_cast<double>(now_seconds)) {
    return std::unexpected("the ID token has expired");
  }
  const std::string subject = text_member(*payload, "sub");
  const std::string email = text_member(*payload, "email");
  const auto verified = payload->find("email_verified");
  // The claim is accepted as a boolean or as the text "true"; anything else, or its absence,
  // counts as not verified.
  const bool email_verified =
      verified != payload->end() && ((verified->is_boolean() && verified->get<bool>()) ||
                                     (verified->is_string() && *verified == "true"));
  if (subject.empty() || email.empty() || !email_verified) {
    return std::unexpected("the ID token names no verified e-mail address");
  }
  std::string name = text_member(*payload, "name");
  // Without a name, the part before the "@" stands in, so the account has something to show.
  if (name.empty()) name = email.substr(0, email.find('@'));
  // The id is built from the subject and not from the e-mail, so a changed address leaves it the
  // same. The prefix keeps it apart from an equal subject of another provider.
  return ProviderAccount{"google:" + subject, email, name};
}

std::expected<ProviderAccount, std::string> exchange_google_code(const GoogleClient& client,
                                                                 std::string_view code,
                                                                 std::string_view redirect_uri,
                                                                 std::int64_t now_seconds) {
  const std::string& url = client.token_url;
  const std::size_t scheme_end = url.find("://");
  // The search starts behind "://", because the first slash would otherwise be the scheme's own:
  // with "https" the separator is at 5 and the search begins at 8.
  const std::size_t path_start =
      url.find('/', scheme_end == std::string::npos ? 0 : scheme_end + 3);
  const std::string origin = url.substr(0, path_start);
  // A URL without a path leaves `path_start` at npos; the origin is then the whole URL and the
  // path "/".
  const std::string path = path_start == std::string::npos ? "/" : url.substr(path_start);
  httplib::Client http(origin);
  http.set_connection_timeout(10);
  http.set_read_timeout(15);
  // Each value is escaped, since an "&" or "+" inside the code or the secret would otherwise
  // change the form.
  const std::string form = "grant_type=authorization_code&code=" + query_escape(code) +
                           "&client_id=" + query_escape(client.client_id) +
                           "&client_secret=" + query_escape(client.client_secret) +
                           "&redirect_uri=" + query_escape(redirect_uri);
  const auto answer = http.Post(path, form, "application/x-www-form-urlencoded");
  // This covers only a request that got no answer; an HTTP error is an answer and is caught by the
  // status check below.
  if (!answer) {
    return std::unexpected("Google's token endpoint is unreachable: " +
                           httplib::to_string(answer.error()));
  }
  if (answer->status != 200) {
    return std::unexpected("Google's token endpoint answered " + std::to_string(answer->status));
  }
  // A body that is not JSON is treated like one without the token: both end in the same error.
  const json body = json::parse(answer->body, nullptr, false);
  const std::string id_token = body.is_object() ? text_member(body, "id_token") : "";
  if (id_token.empty()) return std::unexpected("Google's token endpoint gave no ID token");
  return account_from_id_token(id_token, client.client_id, now_seconds);
}

}  // namespace tavelo::auth
