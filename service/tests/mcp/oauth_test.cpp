// The OAuth server of outside AI applications and its MCP resource, as an application meets
// them: discovery, registration, approval by the store's administrator, tokens, tool calls,
// refresh and disconnecting.

#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "mcp/oauth_flow.hpp"
#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class OAuthFlow : public StoreSuite<OAuthFlow> {
 public:
  // The same word appears in the store name that ConnectReadRefreshAndDisconnect expects ("Toko
  // mcp "), so check that prefix when changing it.
  static constexpr const char* kHint = "mcp";
};

// Wall-clock milliseconds since the Unix epoch, the unit in which a ticket's "exp" is compared.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Follows the path of a client that knows only the MCP address: the 401 names the resource
// metadata, which names the authorization server, whose own metadata names the endpoints.
TEST_F(OAuthFlow, DiscoveryLeadsFromAnUnauthorisedCallToTheAuthorizationServer) {
  OAuthApp app(*service, "Claude");
  auto refused = app.mcp("", R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})");
  EXPECT_EQ(refused.status, 401);
  auto pointer = service->api_origin() + "/.well-known/oauth-protected-resource/mcp";
  EXPECT_NE(refused.www_authenticate.find("resource_metadata=\"" + pointer + "\""),
            std::string::npos)
      << refused.www_authenticate;

  auto resource = body_of(service->api().Get("/.well-known/oauth-protected-resource/mcp"));
  EXPECT_EQ(resource["resource"], service->api_origin() + "/mcp");
  // The issuer here is the bare origin, so its metadata sits directly at the well-known path, with
  // no suffix.
  EXPECT_EQ(resource["authorization_servers"], Json::array({service->api_origin()}));

  auto server = body_of(service->api().Get("/.well-known/oauth-authorization-server"));
  EXPECT_EQ(server["issuer"], service->api_origin());
  EXPECT_EQ(server["authorization_endpoint"], service->api_origin() + "/oauth/authorize");
  EXPECT_EQ(server["token_endpoint"], service->api_origin() + "/oauth/token");
  EXPECT_EQ(server["registration_endpoint"], service->api_origin() + "/oauth/register");
  EXPECT_EQ(server["code_challenge_methods_supported"], Json::array({"S256"}));

  // The web edition serves the same server under "/api".
  auto web_refused = service->web().Post("/api/mcp", "{}", "application/json");
  ASSERT_TRUE(web_refused);
  EXPECT_EQ(web_refused->status, 401);
  // The well-known segment goes between the origin and the resource's path: origin + "/api/mcp"
  // becomes origin + "/.well-known/oauth-protected-resource" + "/api/mcp". Appending it at the end
  // would give an address that clients do not look up.
  auto web_pointer = service->web_origin() + "/.well-known/oauth-protected-resource/api/mcp";
  EXPECT_NE(web_refused->get_header_value("WWW-Authenticate").find(web_pointer), std::string::npos);
  auto web_resource = body_of(service->web().Get("/.well-known/oauth-protected-resource/api/mcp"));
  EXPECT_EQ(web_resource["resource"], service->web_origin() + "/api/mcp");
  EXPECT_EQ(web_resource["authorization_servers"], Json::array({service->web_origin() + "/api"}));
  // This issuer has the path "/api", which therefore follows the well-known segment, unlike on the
  // API origin above.
  auto web = body_of(service->web().Get("/.well-known/oauth-authorization-server/api"));
  EXPECT_EQ(web["issuer"], service->web_origin() + "/api");
  EXPECT_EQ(web["token_endpoint"], service->web_origin() + "/api/oauth/token");
}

TEST_F(OAuthFlow, TheAuthorizationTicketSendsTheBrowserToTheApprovalPage) {
  OAuthApp app(*service, "Cursor");
  auto pkce = new_pkce();
  auto sent = app.authorize(app.client_id(), app.redirect_uri(), pkce.challenge,
                            "tavelo:read tavelo:write");
  ASSERT_EQ(sent.status, 302);
  auto page = service->web_origin() + "/ai-connect/authorize?ticket=";
  // rfind with position 0 matches only at the very start, so this is a prefix test; the ticket
  // after it differs on each run.
  ASSERT_EQ(sent.location.rfind(page, 0), 0u) << sent.location;
  auto payload = decode_ticket_payload(query_param(sent.location, "ticket"));
  // Stops before the fields are read, since indexing by name throws on a value that is neither an
  // object nor null.
  ASSERT_TRUE(payload.is_object()) << sent.location;
  EXPECT_EQ(payload["client_name"], "Cursor");
  EXPECT_EQ(payload["redirect_host"], "127.0.0.1:9");
  EXPECT_EQ(payload["scope"], "tavelo:read tavelo:write");
  EXPECT_GT(payload["exp"].get<std::int64_t>(), now_ms());
  // The clock is read after the ticket was issued, so a lifetime of exactly ten minutes still
  // passes: issued at T, the ticket expires at T + 600000, and the limit is at least that.
  EXPECT_LE(payload["exp"].get<std::int64_t>(), now_ms() + 10 * 60 * 1000);
}

// One grant from approval to disconnection. The second store exists to show that neither its
// product nor its activity list mixes with the first one's.
TEST_F(OAuthFlow, ConnectReadRefreshAndDisconnect) {
  auto admin = fresh_store();
  admin.product({{"name", "Kopi Susu"}, {"price", 18000}, {"cogs", 9000}, {"stock", 12}});
  auto stranger = fresh_store();
  stranger.product({{"name", "Teh Tarik"}, {"price", 9000}, {"stock", 3}});
  OAuthApp app(*service, "ChatGPT");

  // Kept in a variable because the exchange further down needs the verifier that matches the
  // ticket's challenge.
  auto pkce = new_pkce();
  auto approved =
      app.approve(admin, app.ticket("tavelo:read", pkce), true, admin.organization_id());
  ASSERT_EQ(approved.status, 200) << approved.body.dump();
  std::string redirect = approved.body["redirect"];
  EXPECT_EQ(redirect.rfind(app.redirect_uri() + "?code=", 0), 0u) << redirect;
  EXPECT_EQ(query_param(redirect, "state"), "keadaan-1");
  auto issued = app.exchange(query_param(redirect, "code"), pkce.verifier);
  ASSERT_EQ(issued.status, 200) << issued.body.dump();
  EXPECT_EQ(issued.body["token_type"], "Bearer");
  EXPECT_EQ(issued.body["scope"], "tavelo:read");
  std::string access = issued.body["access_token"];
  std::string refresh = issued.body["refresh_token"];

  auto listed = app.mcp(access, R"({"jsonrpc":"2.0","id":"a","method":"tools/list"})");
  ASSERT_EQ(listed.status, 200);
  std::vector<std::string> names;
  for (const auto& tool : listed.body["result"]["tools"]) names.push_back(tool["name"]);
  // The exact list, order included, for a read-only grant. A new read tool has to be added here,
  // and a write tool showing up would fail the test.
  EXPECT_EQ(names, (std::vector<std::string>{"list_products", "list_sales", "list_expenses",
                                             "store_summary"}));

  auto products = app.call_tool(access, "list_products", Json::object());
  ASSERT_EQ(products.status, 200) << products.body.dump();
  auto rows = products.body["result"]["structuredContent"]["data"];
  // One row means that the stranger's "Teh Tarik" stayed out, although the call names no store:
  // the token alone decides which one is read.
  ASSERT_EQ(rows.size(), 1u) << products.body.dump();
  EXPECT_EQ(rows[0]["name"], "Kopi Susu");
  EXPECT_EQ(rows[0]["stock"], 12);

  auto connections =
      admin.get("/ai-connect/connections?organization_id=" + admin.organization_id());
  ASSERT_EQ(connections.status, 200);
  ASSERT_EQ(connections.body.size(), 1u);
  EXPECT_EQ(connections.body[0]["name"], "ChatGPT");
  EXPECT_EQ(connections.body[0]["organization_name"].get<std::string>().rfind("Toko mcp ", 0), 0u);
  EXPECT_EQ(connections.body[0]["scope"], "tavelo:read");
  // Set because the token has already been used by the two MCP calls above.
  EXPECT_TRUE(connections.body[0]["last_used_at"].is_string());
  EXPECT_TRUE(connections.body[0]["revoked_at"].is_null());
  auto activity = admin.get("/ai-connect/activity?organization_id=" + admin.organization_id());
  ASSERT_EQ(activity.status, 200);
  // Two MCP requests were made, but only the tool call is recorded; tools/list leaves no entry.
  ASSERT_EQ(activity.body.size(), 1u) << activity.body.dump();
  EXPECT_EQ(activity.body[0]["tool"], "list_products");
  EXPECT_EQ(activity.body[0]["client_name"], "ChatGPT");
  // The other store sees neither.
  EXPECT_EQ(stranger.get("/ai-connect/activity?organization_id=" + stranger.organization_id())
                .body.size(),
            0u);

  // Refresh tokens rotate: the new pair works (presenting the old one again would end the
  // grant: AReusedRefreshTokenOrReplayedCodeEndsTheWholeGrant).
  auto renewed = app.refresh(refresh);
  ASSERT_EQ(renewed.status, 200) << renewed.body.dump();
  std::string next_access = renewed.body["access_token"];
  EXPECT_EQ(app.call_tool(next_access, "store_summary", Json::object()).status, 200);

  // Disconnecting is tested with the refreshed pair, which shows that it reaches tokens issued
  // after the original approval and not only the first ones.
  auto cut = admin.del("/ai-connect/connections/" + connections.body[0]["id"].get<std::string>() +
                       "?organization_id=" + admin.organization_id());
  ASSERT_EQ(cut.status, 200) << cut.body.dump();
  auto after = app.call_tool(next_access, "list_products", Json::object());
  EXPECT_EQ(after.status, 401);
  EXPECT_NE(after.www_authenticate.find("invalid_token"), std::string::npos);
  // The refresh token must fail as well, or the application could mint a new access token after
  // being disconnected.
  EXPECT_EQ(app.refresh(renewed.body["refresh_token"]).body["error"], "invalid_grant");
  auto listed_after =
      admin.get("/ai-connect/connections?organization_id=" + admin.organization_id());
  // A disconnected application stays in the list with its end time, so the administrator can still
  // see that it had access.
  EXPECT_TRUE(listed_after.body[0]["revoked_at"].is_string());
}

// A refresh token presented a second time, or a code exchanged twice, is taken as stolen: the
// whole grant ends at once, the tokens issued since included, and the administrator sees the
// connection ended.
TEST_F(OAuthFlow, AReusedRefreshTokenOrReplayedCodeEndsTheWholeGrant) {
  // The two halves need separate grants, because the first half leaves its grant ended. Both use
  // the same application and store.
  auto admin = fresh_store();
  OAuthApp app(*service, "Claude");

  auto tokens = app.connect(admin);
  auto renewed = app.refresh(tokens.refresh);
  ASSERT_EQ(renewed.status, 200) << renewed.body.dump();
  // The first refresh replaced this token, so presenting it again is the reuse. The checks below
  // are on the renewed pair, which was valid until this moment.
  auto reused = app.refresh(tokens.refresh);
  EXPECT_EQ(reused.status, 400);
  EXPECT_EQ(reused.body["error"], "invalid_grant");
  EXPECT_EQ(app.call_tool(renewed.body["access_token"], "store_summary", Json::object()).status,
            401);
  EXPECT_EQ(app.refresh(renewed.body["refresh_token"]).body["error"], "invalid_grant");

  auto pkce = new_pkce();
  auto approved =
      app.approve(admin, app.ticket("tavelo:read", pkce), true, admin.organization_id());
  auto code = query_param(approved.body["redirect"], "code");
  auto issued = app.exchange(code, pkce.verifier);
  ASSERT_EQ(issued.status, 200) << issued.body.dump();
  // The code and verifier are both correct here; only the second use makes the exchange fail. The
  // tokens from the first exchange must then stop working too.
  auto replayed = app.exchange(code, pkce.verifier);
  EXPECT_EQ(replayed.status, 400);
  EXPECT_EQ(replayed.body["error"], "invalid_grant");
  EXPECT_EQ(app.call_tool(issued.body["access_token"], "store_summary", Json::object()).status,
            401);
  EXPECT_EQ(app.refresh(issued.body["refresh_token"]).body["error"], "invalid_grant");

  auto listed = admin.get("/ai-connect/connections?organization_id=" + admin.organization_id());
  // Approving the same application again made a second connection and did not revive the ended
  // one, so two ended entries are expected.
  ASSERT_EQ(listed.body.size(), 2u) << listed.body.dump();
  for (const auto& connection : listed.body) EXPECT_TRUE(connection["revoked_at"].is_string());
  // Ended grants must leave no token rows behind. The join still finds the connections themselves,
  // which are kept, so a count of 0 means that their tokens were deleted and not merely marked.
  EXPECT_EQ(count_rows(*service,
                       "SELECT COUNT(*) FROM oauth_tokens t JOIN ai_connections x ON "
                       "x.id = t.connection_id WHERE x.organization_id = '" +
                           admin.organization_id() + "'"),
            0);
}

TEST_F(OAuthFlow, TokensAndCodesAreStoredOnlyAsDigests) {
  auto admin = fresh_store();
  OAuthApp app(*service, "Codex");
  auto tokens = app.connect(admin);
  for (const auto& secret : {tokens.access, tokens.refresh}) {
    EXPECT_EQ(count_rows(*service, "SELECT COUNT(*) FROM oauth_tokens WHERE digest = '" + secret +
                                       "' OR connection_id = '" + secret + "'"),
              0);
  }
  // The query above looks at two columns only. Searching the raw bytes of the database file also
  // finds a token stored in any other column or table there.
  std::ifstream file(service->data_dir() / "tavelo.sqlite3", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str().find(tokens.access), std::string::npos);
  EXPECT_EQ(bytes.str().find(tokens.refresh), std::string::npos);
}

// Later steps depend on earlier ones: stock starts at 5, a sale of 3 leaves 2, the refused sale
// changes nothing, and the correction sets 7.
TEST_F(OAuthFlow, AWriteConnectionCreatesRecordsThroughTheStoreRules) {
  auto admin = fresh_store();
  OAuthApp app(*service, "Claude");
  auto tokens = app.connect(admin, "tavelo:read tavelo:write");
  auto made = app.call_tool(tokens.access, "create_product",
                            {{"name", "Roti Bakar"}, {"price", 12000.456}, {"stock", 5}});
  ASSERT_EQ(made.status, 200) << made.body.dump();
  // A tool that refuses still answers with HTTP 200 and reports isError in its result, so the
  // status alone does not prove success.
  ASSERT_FALSE(made.body["result"].value("isError", false)) << made.body.dump();
  auto product = made.body["result"]["structuredContent"];
  EXPECT_EQ(product["price"], 12000.46);  // money rounded as the screens round it
  std::int64_t id = product["id"];

  // The outermost braces of "items" make an array and the next pair its single object, so this is
  // a list with one line of 3 pieces.
  Json sale = {{"items", {{{"product_id", id}, {"quantity", 3}}}},
               {"payment_method", "cash"},
               {"idempotency_key", "mcp-sale-1"}};
  auto first = app.call_tool(tokens.access, "record_sale", sale);
  // Sends the identical sale again, as a client would after losing the first answer. The shared
  // idempotency_key must lead to the same sale id, with the stock reduced once: 5 - 3 = 2, not -1.
  auto again = app.call_tool(tokens.access, "record_sale", sale);
  ASSERT_EQ(first.status, 200);
  auto recorded = first.body["result"]["structuredContent"];
  ASSERT_TRUE(recorded.contains("id")) << first.body.dump();
  // Worked out from the rounded price: 3 × 12000.46 = 36001.38. The unrounded 12000.456 would give
  // 36001.368, or 36001.37 after rounding.
  EXPECT_EQ(recorded["total_amount"], 36001.38);
  EXPECT_EQ(again.body["result"]["structuredContent"]["id"], recorded["id"]);
  EXPECT_EQ(admin.stock(id), 2);

  // Asks for 9 when 2 are left. It has a key of its own, because reusing "mcp-sale-1" could return
  // the earlier sale instead of trying a new one.
  auto short_sale = app.call_tool(
      tokens.access, "record_sale",
      {{"items", {{{"product_id", id}, {"quantity", 9}}}}, {"idempotency_key", "mcp-sale-2"}});
  EXPECT_TRUE(short_sale.body["result"].value("isError", false)) << short_sale.body.dump();
  EXPECT_EQ(admin.stock(id), 2);

  // new_stock is the resulting count, not an amount to add: the stock becomes 7, not 2 + 7 = 9.
  auto corrected = app.call_tool(tokens.access, "adjust_stock",
                                 {{"product_id", id}, {"new_stock", 7}, {"reason", "Stok opname"}});
  EXPECT_EQ(corrected.body["result"]["structuredContent"]["stock"], 7) << corrected.body.dump();
  EXPECT_EQ(admin.stock(id), 7);

  auto activity = admin.get("/ai-connect/activity?organization_id=" + admin.organization_id());
  std::vector<std::string> tools;
  for (const auto& entry : activity.body) tools.push_back(entry["tool"]);
  // Newest first. The three record_sale entries are the first sale, its repeat and the refused
  // one, so a call is logged even when it sells nothing.
  EXPECT_EQ(tools, (std::vector<std::string>{"adjust_stock", "record_sale", "record_sale",
                                             "record_sale", "create_product"}));
}

TEST_F(OAuthFlow, EligibleStoresAreTheOnesTheCallerAdministers) {
  auto admin = fresh_store();
  // A member of the same store without the administrator role, so the role is the only reason for
  // the two answers to differ.
  auto cashier = admin.member("user");
  auto mine = admin.get("/ai-connect/eligible-stores");
  ASSERT_EQ(mine.status, 200);
  bool listed = false;
  // Searches the list instead of comparing it whole, so only the presence of this store is
  // required. The cashier's list, by contrast, must be exactly empty, and still comes with a 200
  // instead of a refusal.
  for (const auto& store : mine.body) listed = listed || store["id"] == admin.organization_id();
  EXPECT_TRUE(listed) << mine.body.dump();
  auto theirs = cashier.get("/ai-connect/eligible-stores");
  ASSERT_EQ(theirs.status, 200);
  EXPECT_EQ(theirs.body, Json::array());
}

}  // namespace
}  // namespace tavelo::testing
