// The edges of the OAuth server that an attacker reaches without signing in: which redirect
// addresses a client may register, what the approval page is told about them, what an
// unapproved client's faulty request answers, and how much registering and asking may store.

#include <gtest/gtest.h>

#include <chrono>

#include "clock.hpp"
#include "mcp/oauth_flow.hpp"
#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class OAuthEdges : public StoreSuite<OAuthEdges> {
 public:
  static constexpr const char* kHint = "tepi";
};

// The callbacks of the applications the MCP tab offers (as they register them) and of desktop
// and mobile clients pass; schemes a browser gives a meaning of its own do not.
TEST_F(OAuthEdges, RedirectAddressesAreWebLoopbackOrReverseDomainNativeOnes) {
  struct Case {
    const char* uri;
    bool accepted;
  };
  const Case cases[] = {
      {"https://claude.ai/api/mcp/auth_callback", true},
      {"https://chatgpt.com/connector_platform_oauth_redirect", true},
      {"cursor://anysphere.cursor-mcp/oauth/callback", true},
      {"https://www.cursor.com/agents/mcp/oauth/callback", true},
      {"http://localhost:33418/callback", true},
      {"http://127.0.0.1:9/callback", true},
      {"http://[::1]:8080/cb", true},
      {"com.example.app:/oauth2redirect", true},
      {"id.tavelo.kasir://callback", true},
      {"view-source:https://penyerang.example/", false},
      {"feed:https://penyerang.example/", false},
      {"jar:https://penyerang.example/a.jar!/", false},
      {"filesystem:https://penyerang.example/temporary/x", false},
      {"ms-settings:privacy", false},
      {"javascript:alert(1)", false},
      {"data:text/html,x", false},
      {"cursor://penyerang/oauth/callback", false},
      {"myapp://callback", false},
      {"http://penyerang.example/cb", false},
      {"https://penyerang.example/cb#x", false},
      {"com.example.app:", false},
  };
  OAuthApp probe(*service, "Probe");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    auto answer = probe.register_client({{"client_name", "X"}, {"redirect_uris", {c.uri}}});
    EXPECT_EQ(answer.status, c.accepted ? 201 : 400) << answer.body.dump();
    if (!c.accepted) EXPECT_EQ(answer.body["error"], "invalid_redirect_uri");
  }
}

// Any client may call itself "ChatGPT"; the approval page must also show where the grant goes.
TEST_F(OAuthEdges, TheTicketNamesWhereTheApprovalSendsTheGrant) {
  struct Case {
    const char* uri;
    const char* host;
  };
  const Case cases[] = {
      {"https://chatgpt.com/connector_platform_oauth_redirect", "chatgpt.com"},
      {"https://penyerang.example:8443/cb?x=1", "penyerang.example:8443"},
      {"http://localhost:33418/callback", "localhost:33418"},
      {"cursor://anysphere.cursor-mcp/oauth/callback", "cursor://anysphere.cursor-mcp"},
      {"com.example.app:/oauth2redirect", "com.example.app:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    OAuthApp app(*service, "ChatGPT", c.uri);
    auto sent = app.authorize(app.client_id(), c.uri, new_pkce().challenge, "tavelo:read");
    ASSERT_EQ(sent.status, 302) << sent.body.dump();
    auto payload = decode_ticket_payload(query_param(sent.location, "ticket"));
    EXPECT_EQ(payload["client_name"], "ChatGPT");
    EXPECT_EQ(payload["redirect_host"], c.host);
  }
}

// A faulty request of a client nobody approved is answered here: sending the browser on to an
// address nobody has seen, with the caller's state, would make the service an open redirector.
// Once an administrator approved the client, its faults go back to it as usual.
TEST_F(OAuthEdges, AnUnapprovedClientsFaultsAreAnsweredHere) {
  OAuthApp app(*service, "ChatGPT", "https://penyerang.example/cb");
  auto challenge = new_pkce().challenge;
  auto faulty =
      app.authorize(app.client_id(), app.redirect_uri(), challenge, "tavelo:read", "plain");
  EXPECT_EQ(faulty.status, 400);
  EXPECT_EQ(faulty.location, "");
  EXPECT_EQ(faulty.body["error"], "invalid_request");
  EXPECT_EQ(faulty.body["error_description"],
            "Permintaan akses dari aplikasi AI ini tidak valid. Ulangi koneksi dari aplikasi AI.");
  auto scope = app.authorize(app.client_id(), app.redirect_uri(), challenge, "hapus-semua");
  EXPECT_EQ(scope.status, 400);
  EXPECT_EQ(scope.body["error"], "invalid_scope");

  auto admin = fresh_store();
  auto approved = app.approve(admin, app.ticket(), true, admin.organization_id());
  ASSERT_EQ(approved.status, 200) << approved.body.dump();
  auto redirected =
      app.authorize(app.client_id(), app.redirect_uri(), challenge, "tavelo:read", "plain");
  EXPECT_EQ(redirected.status, 302);
  EXPECT_EQ(redirected.location.rfind("https://penyerang.example/cb?error=invalid_request", 0), 0u)
      << redirected.location;
  EXPECT_EQ(query_param(redirected.location, "state"), "keadaan-1");
}

// Unapproved registrations and undecided requests are kept up to a bound, the oldest going
// first; approved clients and decided requests are never trimmed.
TEST_F(OAuthEdges, StoredRegistrationsAndRequestsAreBounded) {
  auto admin = fresh_store();
  OAuthApp kept(*service, "Claude");
  kept.connect(admin);
  execute_sql(*service,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
              "INSERT INTO oauth_clients (id, name, redirect_uris, created_at) "
              "SELECT 'banjir-' || i, 'Banjir', '[\"https://a.example/cb\"]', "
              "'2026-01-01T00:00:00.000Z' FROM n");
  OAuthApp newest(*service, "Cursor");
  const std::string unapproved =
      "SELECT COUNT(*) FROM oauth_clients k WHERE NOT EXISTS "
      "(SELECT 1 FROM ai_connections x WHERE x.client_id = k.id)";
  EXPECT_EQ(count_rows(*service, unapproved), 500);
  EXPECT_EQ(count_rows(*service, "SELECT COUNT(*) FROM oauth_clients WHERE id IN ('" +
                                     newest.client_id() + "', '" + kept.client_id() + "')"),
            2);

  execute_sql(*service,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
              "INSERT INTO oauth_requests (ticket_digest, client_id, payload, redirect_uri, "
              "code_challenge, scope, expires_at) SELECT 'banjir-' || i, '" +
                  newest.client_id() +
                  "', 'e30', 'http://127.0.0.1:9/callback', 'x', 'tavelo:read', '" +
                  iso_utc(std::chrono::system_clock::now() + std::chrono::minutes(5)) + "' FROM n");
  auto ticket = newest.ticket();
  EXPECT_EQ(count_rows(*service, "SELECT COUNT(*) FROM oauth_requests WHERE used_at IS NULL"),
            1000);
  EXPECT_EQ(newest.approve(admin, ticket, true, admin.organization_id()).status, 200);
}

// Registering and asking for approval need no account, so each client address may do either
// only so often; behind a trusted proxy the address is the one it forwards.
TEST(OAuthLimits, RegistrationsAndRequestsAreLimitedPerClientAddress) {
  ServiceProcess service({"--trusted-proxies=127.0.0.1"});
  auto api = service.api();
  auto from = [](const char* address) { return httplib::Headers{{"X-Forwarded-For", address}}; };
  Json metadata = {{"client_name", "Banjir"}, {"redirect_uris", {"http://127.0.0.1:9/callback"}}};
  std::string client_id;
  for (int i = 0; i < 30; ++i) {
    auto made =
        api.Post("/oauth/register", from("203.0.113.5"), metadata.dump(), "application/json");
    ASSERT_EQ(made->status, 201) << i;
    client_id = body_of(made)["client_id"];
  }
  auto refused =
      api.Post("/oauth/register", from("203.0.113.5"), metadata.dump(), "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(body_of(refused)["error"], "temporarily_unavailable");
  EXPECT_EQ(body_of(refused)["error_description"],
            "Terlalu banyak permintaan dari alamat ini. Coba lagi dalam 15 menit.");
  EXPECT_EQ(
      api.Post("/oauth/register", from("203.0.113.6"), metadata.dump(), "application/json")->status,
      201);

  httplib::Params params = {{"response_type", "code"},
                            {"client_id", client_id},
                            {"code_challenge", new_pkce().challenge},
                            {"code_challenge_method", "S256"}};
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(api.Get("/oauth/authorize", params, from("203.0.113.5"))->status, 302) << i;
  }
  auto flooded = api.Get("/oauth/authorize", params, from("203.0.113.5"));
  EXPECT_EQ(flooded->status, 429);
  EXPECT_EQ(body_of(flooded)["error"], "temporarily_unavailable");
  EXPECT_EQ(api.Get("/oauth/authorize", params, from("203.0.113.6"))->status, 302);
}

}  // namespace
}  // namespace tavelo::testing
