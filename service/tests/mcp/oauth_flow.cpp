/*
 * Plays an outside application against the real service: it registers, asks for authorization, has
 * an administrator approve, trades the code for tokens and calls MCP with them. Each request
 * helper returns an HttpAnswer, so tests can inspect refusals as well as successes. Constructing
 * an OAuthApp already registers it, and the client id obtained there feeds the later steps. A
 * ticket leads to a code, and the code to tokens, but only with the verifier whose challenge went
 * into the authorization request; connect() runs that chain in one go.
 */
#include "mcp/oauth_flow.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "query_escape.hpp"

namespace tavelo::testing {
namespace {

// sodium_base64_ENCODED_LEN counts the terminating NUL, so the buffer is cut back to the text
// afterwards. For 32 bytes it gives 44, and the returned string has 43 characters.
std::string base64url(const unsigned char* bytes, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// A request that got no response keeps status 0, which no expected status matches. A body that is
// not JSON becomes null, so tests can still index or dump it.
HttpAnswer answer_of(const httplib::Result& res) {
  HttpAnswer answer;
  if (!res) return answer;
  answer.status = res->status;
  answer.body = Json::parse(res->body, nullptr, false);
  if (answer.body.is_discarded()) answer.body = nullptr;
  answer.location = res->get_header_value("Location");
  answer.www_authenticate = res->get_header_value("WWW-Authenticate");
  return answer;
}

// Values must be JSON strings, since get<std::string>() throws on anything else. Only values are
// escaped; names are written as they are.
std::string form_of(const Json& form) {
  std::string out;
  for (const auto& [name, value] : form.items()) {
    if (!out.empty()) out += '&';
    out += name + "=" + tavelo::query_escape(value.get<std::string>());
  }
  return out;
}

}  // namespace

Pkce new_pkce() {
  std::array<unsigned char, 32> raw{};
  randombytes_buf(raw.data(), raw.size());
  Pkce pkce;
  pkce.verifier = base64url(raw.data(), raw.size());
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  // The hash covers the 43 characters of the encoded verifier, not the 32 random bytes, because
  // the server only ever receives the text.
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(pkce.verifier.data()),
                     pkce.verifier.size());
  pkce.challenge = base64url(digest.data(), digest.size());
  return pkce;
}

OAuthApp::OAuthApp(const ServiceProcess& service, std::string name, std::string redirect_uri)
    : service_(&service), name_(std::move(name)), redirect_uri_(std::move(redirect_uri)) {
  auto registered = register_client({{"client_name", name_}, {"redirect_uris", {redirect_uri_}}});
  // A constructor cannot use gtest's ASSERT macros, so a failed registration throws; otherwise the
  // test would go on without a client id.
  if (registered.status != 201)
    throw std::runtime_error("cannot register: " + registered.body.dump());
  client_id_ = registered.body["client_id"];
}

HttpAnswer OAuthApp::register_client(const Json& metadata) const {
  return answer_of(service_->api().Post("/oauth/register", metadata.dump(), "application/json"));
}

HttpAnswer OAuthApp::authorize(const std::string& client_id, const std::string& redirect_uri,
                               const std::string& challenge, const std::string& scope,
                               const std::string& method) const {
  // The state is fixed so that tests can check that it comes back unchanged in the redirect.
  httplib::Params params = {{"response_type", "code"}, {"state", "keadaan-1"}};
  auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) params.emplace(name, value);
  };
  add("client_id", client_id);
  add("redirect_uri", redirect_uri);
  add("code_challenge", challenge);
  add("code_challenge_method", method);
  add("scope", scope);
  return answer_of(service_->api().Get("/oauth/authorize", params, httplib::Headers{}));
}

// With the default pkce the verifier is lost on return. Such a ticket can be approved, but its
// code cannot be exchanged; pass your own Pkce when tokens are needed.
std::string OAuthApp::ticket(const std::string& scope, const Pkce& pkce) const {
  auto sent = authorize(client_id_, redirect_uri_, pkce.challenge, scope);
  // ASSERT needs a void function, so a wrong status is only recorded here and the caller goes on
  // with whatever ticket was found, possibly "".
  EXPECT_EQ(sent.status, 302);
  return query_param(sent.location, "ticket");
}

HttpAnswer OAuthApp::approve(const StoreClient& admin, const std::string& ticket, bool approved,
                             const std::optional<std::string>& organization_id) const {
  Json body = {{"ticket", ticket}, {"approved", approved}};
  // With no organization the field is left out of the body entirely, not sent as null.
  if (organization_id) body["organization_id"] = *organization_id;
  return answer_of(service_->api().Post("/oauth/approve", bearer(admin.token()), body.dump(),
                                        "application/json"));
}

HttpAnswer OAuthApp::token(const Json& form) const {
  return answer_of(
      service_->api().Post("/oauth/token", form_of(form), "application/x-www-form-urlencoded"));
}

HttpAnswer OAuthApp::exchange(const std::string& code, const std::string& verifier,
                              const std::optional<std::string>& redirect_uri) const {
  return token({{"grant_type", "authorization_code"},
                {"client_id", client_id_},
                {"code", code},
                {"redirect_uri", redirect_uri.value_or(redirect_uri_)},
                {"code_verifier", verifier}});
}

HttpAnswer OAuthApp::refresh(const std::string& refresh_token) const {
  return token({{"grant_type", "refresh_token"},
                {"client_id", client_id_},
                {"refresh_token", refresh_token}});
}

// The same pkce has to serve both ends: its challenge goes into the ticket and its verifier into
// the exchange. A refusal at approval or exchange throws with the service's answer, so callers can
// use the tokens without checking.
Tokens OAuthApp::connect(const StoreClient& admin, const std::string& scope) const {
  auto pkce = new_pkce();
  auto approved = approve(admin, ticket(scope, pkce), true, admin.organization_id());
  if (approved.status != 200) throw std::runtime_error("approve: " + approved.body.dump());
  auto code = query_param(approved.body["redirect"], "code");
  auto issued = exchange(code, pkce.verifier);
  if (issued.status != 200) throw std::runtime_error("token: " + issued.body.dump());
  return {issued.body["access_token"], issued.body["refresh_token"]};
}

HttpAnswer OAuthApp::mcp(const std::string& access_token, const std::string& raw_body,
                         const std::string& store_header) const {
  httplib::Headers headers = {{"Accept", "application/json, text/event-stream"}};
  // An empty token sends no Authorization header at all, which is how tests make an
  // unauthenticated call.
  if (!access_token.empty()) headers.emplace("Authorization", "Bearer " + access_token);
  if (!store_header.empty()) headers.emplace("X-Tavelo-Organization", store_header);
  return answer_of(service_->api().Post("/mcp", headers, raw_body, "application/json"));
}

HttpAnswer OAuthApp::call_tool(const std::string& access_token, const std::string& tool,
                               const Json& arguments) const {
  Json message = {{"jsonrpc", "2.0"},
                  {"id", 7},
                  {"method", "tools/call"},
                  {"params", {{"name", tool}, {"arguments", arguments}}}};
  return mcp(access_token, message.dump());
}

std::string query_param(const std::string& url, const std::string& name) {
  auto query = url.find('?');
  if (query == std::string::npos) return {};
  httplib::Params params;
  httplib::detail::parse_query_text(url.substr(query + 1), params);
  auto it = params.find(name);
  return it == params.end() ? std::string{} : it->second;
}

Json decode_ticket_payload(const std::string& ticket) {
  // Only the part before the first dot is decoded, and nothing after it is checked. Without a dot,
  // find() gives npos and the whole ticket is taken.
  auto encoded = ticket.substr(0, ticket.find('.'));
  // Decoded data is shorter than its Base64 text, so a buffer of the encoded size is large enough;
  // it is trimmed to the real length below.
  std::string raw(encoded.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), encoded.data(),
                        encoded.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return nullptr;
  }
  raw.resize(length);
  return Json::parse(raw, nullptr, false);
}

}  // namespace tavelo::testing
