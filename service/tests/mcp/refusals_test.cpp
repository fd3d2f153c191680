// Requests an outside application or a visitor must not get through: each is answered with the
// standard OAuth or JSON-RPC error and leaves the database as it was.

#include <gtest/gtest.h>

#include <functional>

#include "mcp/oauth_flow.hpp"
#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class Refusals : public StoreSuite<Refusals> {
 public:
  static constexpr const char* kHint = "tolak";
};

// Everything a refused request could have written.
std::string footprint(const ServiceProcess& service) {
  std::string out;
  for (const char* table : {"oauth_clients", "ai_connections", "oauth_codes", "oauth_tokens",
                            "ai_activity", "products", "expenses", "transactions"}) {
    out += std::string(table) + "=" +
           std::to_string(count_rows(service, std::string("SELECT COUNT(*) FROM ") + table)) + " ";
  }
  // Spending a ticket or a code sets used_at on a row that already exists, which the plain row
  // counts above cannot show, so those rows are counted apart. For oauth_requests only decided
  // rows count: a new undecided request leaves the footprint unchanged.
  out +=
      "decided=" + std::to_string(count_rows(
                       service, "SELECT COUNT(*) FROM oauth_requests WHERE used_at IS NOT NULL"));
  out +=
      " used_codes=" + std::to_string(count_rows(
                           service, "SELECT COUNT(*) FROM oauth_codes WHERE used_at IS NOT NULL"));
  return out;
}

// An empty error means that the test compares only the status, as for the cashier's 403.
struct Expected {
  int status;
  std::string error;  // OAuth `error`, or the JSON-RPC error code as text
};

// Brings both error styles to one text: a JSON-RPC error object gives its code, so -32600 becomes
// "-32600", while a plain `error` string is returned as it is. A body that is not an object, or
// has no `error`, gives an empty string.
std::string error_of(const HttpAnswer& answer) {
  if (!answer.body.is_object()) return "";
  // The contains check has to come first: operator[] on a const Json requires the key to exist.
  if (answer.body.contains("error") && answer.body["error"].is_object()) {
    return std::to_string(answer.body["error"]["code"].get<int>());
  }
  return answer.body.value("error", "");
}

// A store with a product, a read-only connection, a fresh code and a fresh ticket: what the
// cases below try to misuse (a code exchanged twice ends its grant: OAuthFlow tests that).
struct Scene {
  StoreClient admin;
  StoreClient other;
  // Belongs to the admin's store, but with the role "user".
  StoreClient cashier;
  OAuthApp app;
  // A second registered client, so its exchange is refused because the code is not its own and not
  // because the client is unknown.
  OAuthApp thief;
  Tokens reader;
  // The pair behind `code`: only this verifier can turn the code into tokens.
  Pkce pkce;
  std::string code;    // approved, not yet exchanged
  std::string ticket;  // not yet decided
  std::string used_ticket;
};

// The connection and the cashier are made first, while `admin` still holds the client; the
// initializer then moves it into the scene. The values are positional and must keep the order of
// Scene's fields.
Scene make_scene(const ServiceProcess& service, StoreClient admin, StoreClient other) {
  OAuthApp app(service, "ChatGPT");
  auto reader = app.connect(admin);
  auto cashier = admin.member("user");
  Scene scene{std::move(admin),
              std::move(other),
              std::move(cashier),
              std::move(app),
              OAuthApp(service, "Pencuri"),
              reader,
              new_pkce(),
              {},
              {},
              {}};
  // The ticket carries the scene's PKCE challenge, which ties the resulting code to
  // scene.pkce.verifier. The code itself comes back as a query parameter of the redirect address
  // in the approval's body.
  auto approved = scene.app.approve(scene.admin, scene.app.ticket("tavelo:read", scene.pkce), true,
                                    scene.admin.organization_id());
  scene.code = query_param(approved.body["redirect"], "code");
  scene.ticket = scene.app.ticket();
  scene.used_ticket = scene.app.ticket();
  // Deciding the ticket with false and no store spends it, so the later attempt to approve it is a
  // second use.
  EXPECT_EQ(scene.app.approve(scene.admin, scene.used_ticket, false, std::nullopt).status, 200);
  return scene;
}

// All cases share one Scene and run in list order, so `send` must leave the code and the tickets
// unspent for the cases after it and for the final exchange.
struct Case {
  const char* name;
  std::function<HttpAnswer(const ServiceProcess&, Scene&)> send;
  Expected expected;
};

Json rpc(const char* method) { return {{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}}; }

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"unknown code",
       [](const ServiceProcess&, Scene& s) {
         return s.app.exchange("bukan-kode", s.pkce.verifier);
       },
       {400, "invalid_grant"}},
      {"PKCE verifier that does not match",
       [](const ServiceProcess&, Scene& s) { return s.app.exchange(s.code, new_pkce().verifier); },
       {400, "invalid_grant"}},
      {"code with another redirect URI",
       [](const ServiceProcess&, Scene& s) {
         // The verifier is the right one here, which leaves the redirect address as the only
         // mismatch.
         return s.app.exchange(s.code, s.pkce.verifier, "http://127.0.0.1:9/lain");
       },
       {400, "invalid_grant"}},
      {"code of another client",
       [](const ServiceProcess&, Scene& s) { return s.thief.exchange(s.code, s.pkce.verifier); },
       {400, "invalid_grant"}},
      {"plain PKCE",
       [](const ServiceProcess&, Scene& s) {
         // This refusal travels in the query of the redirect and not in a body. The parameter is
         // copied into a JSON body so that error_of can read it like the others.
         auto sent = s.app.authorize(s.app.client_id(), s.app.redirect_uri(), s.pkce.challenge,
                                     "tavelo:read", "plain");
         return HttpAnswer{sent.status, {{"error", query_param(sent.location, "error")}}, "", ""};
       },
       {302, "invalid_request"}},
      {"redirect URI not registered",
       [](const ServiceProcess&, Scene& s) {
         // Unlike the plain PKCE case this expects a direct 400 and no redirect: an error must not
         // be sent to an address the client never registered.
         return s.app.authorize(s.app.client_id(), "https://penyerang.example/cb", s.pkce.challenge,
                                "tavelo:read");
       },
       {400, "invalid_request"}},
      {"unknown client",
       [](const ServiceProcess&, Scene& s) {
         return s.app.authorize("bukan-klien", s.app.redirect_uri(), s.pkce.challenge,
                                "tavelo:read");
       },
       {400, "invalid_request"}},
      {"registration with a script redirect",
       [](const ServiceProcess&, Scene& s) {
         return s.app.register_client({{"redirect_uris", {"javascript:alert(1)"}}});
       },
       {400, "invalid_redirect_uri"}},
      {"ticket used twice",
       [](const ServiceProcess&, Scene& s) {
         return s.app.approve(s.admin, s.used_ticket, true, s.admin.organization_id());
       },
       {400, "Permintaan kedaluwarsa. Ulangi koneksi dari aplikasi AI."}},
      {"expired ticket",
       [](const ServiceProcess& service, Scene& s) {
         // The new expiry stays in force, so the later cases that send s.ticket send an expired
         // one. The 404 and 403 expected for the outsider and the cashier therefore have to be
         // decided before the expiry.
         execute_sql(service,
                     "UPDATE oauth_requests SET expires_at = '2020-01-01T00:00:00.000Z' "
                     "WHERE used_at IS NULL");
         return s.app.approve(s.admin, s.ticket, true, s.admin.organization_id());
       },
       {400, "Permintaan kedaluwarsa. Ulangi koneksi dari aplikasi AI."}},
      {"forged ticket",
       [](const ServiceProcess&, Scene& s) {
         // Keeps the part before the first dot and replaces the rest: "abc.def" would become
         // "abc.palsu".
         return s.app.approve(s.admin, s.ticket.substr(0, s.ticket.find('.')) + ".palsu", true,
                              s.admin.organization_id());
       },
       {400, "Permintaan kedaluwarsa. Ulangi koneksi dari aplikasi AI."}},
      {"approval for a store the caller does not belong to",
       [](const ServiceProcess&, Scene& s) {
         return s.app.approve(s.other, s.ticket, true, s.admin.organization_id());
       },
       {404, "Toko tidak ditemukan."}},
      {"approval by a cashier of the store",
       [](const ServiceProcess&, Scene& s) {
         return s.app.approve(s.cashier, s.ticket, true, s.admin.organization_id());
       },
       {403, ""}},
      {"token used for another store",
       [](const ServiceProcess&, Scene& s) {
         // The token was granted for the admin's store; the last argument names the other one.
         return s.app.mcp(s.reader.access, rpc("tools/list").dump(), s.other.organization_id());
       },
       {403, "-32600"}},
      {"disconnecting from another store",
       [](const ServiceProcess&, Scene& s) {
         // The id is read with the rightful admin's client, and body[0] relies on the connection
         // make_scene set up. The other admin then deletes it under their own store, where they do
         // have access, so the 404 concerns the connection itself.
         auto id =
             s.admin.get("/ai-connect/connections?organization_id=" + s.admin.organization_id())
                 .body[0]["id"]
                 .get<std::string>();
         auto cut = s.other.del("/ai-connect/connections/" + id +
                                "?organization_id=" + s.other.organization_id());
         // StoreClient answers with another type than OAuthApp, so status and body are copied into
         // the HttpAnswer that every case returns.
         return HttpAnswer{cut.status, cut.body, "", ""};
       },
       {404, "Koneksi tidak ditemukan."}},
      {"connections of a store the caller does not belong to",
       [](const ServiceProcess&, Scene& s) {
         auto seen =
             s.other.get("/ai-connect/connections?organization_id=" + s.admin.organization_id());
         return HttpAnswer{seen.status, seen.body, "", ""};
       },
       {404, "Toko tidak ditemukan."}},
      {"read-only token calling a write tool",
       [](const ServiceProcess&, Scene& s) {
         return s.app.call_tool(s.reader.access, "create_product",
                                {{"name", "Gula"}, {"price", 15000}});
       },
       {403, "-32600"}},
      {"made-up token",
       [](const ServiceProcess&, Scene& s) { return s.app.mcp("karangan", rpc("ping").dump()); },
       {401, "invalid_token"}},
      {"oversized message",
       [](const ServiceProcess&, Scene& s) {
         // The search text alone is 300 * 1024 = 307200 bytes. The message is otherwise well
         // formed, so its size is what leads to 413.
         Json big = rpc("tools/call");
         big["params"] = {{"name", "list_products"},
                          {"arguments", {{"search", std::string(300 * 1024, 'a')}}}};
         return s.app.mcp(s.reader.access, big.dump());
       },
       {413, "-32600"}},
      {"malformed JSON",
       [](const ServiceProcess&, Scene& s) {
         return s.app.mcp(s.reader.access, R"({"jsonrpc":"2.0","id":1,"method":)");
       },
       {400, "-32700"}},
      {"batch",
       [](const ServiceProcess&, Scene& s) {
         // The ping inside is valid by itself; only the array around it is refused.
         return s.app.mcp(s.reader.access, Json::array({rpc("ping")}).dump());
       },
       {400, "-32600"}},
      {"not JSON-RPC 2.0",
       [](const ServiceProcess&, Scene& s) {
         return s.app.mcp(s.reader.access, R"({"jsonrpc":"1.0","id":1,"method":"ping"})");
       },
       {400, "-32600"}},
      {"version that is not a text",
       [](const ServiceProcess&, Scene& s) {
         // Here the version is the number 2, so the service has to cope with a wrong type and not
         // only with a wrong text.
         return s.app.mcp(s.reader.access, R"({"jsonrpc":2,"id":1,"method":"ping"})");
       },
       {400, "-32600"}},
      {"arguments that are not an object",
       [](const ServiceProcess&, Scene& s) {
         // From this case on the message is a valid JSON-RPC request, so HTTP answers 200 and the
         // failure shows only in the error code of the body.
         return s.app.mcp(
             s.reader.access,
             R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_products","arguments":[1]}})");
       },
       {200, "-32602"}},
      {"unknown method",
       [](const ServiceProcess&, Scene& s) {
         return s.app.mcp(s.reader.access, rpc("resources/list").dump());
       },
       {200, "-32601"}},
      {"unknown tool",
       [](const ServiceProcess&, Scene& s) {
         return s.app.call_tool(s.reader.access, "delete_everything", Json::object());
       },
       {200, "-32602"}},
  };
  return list;
}

TEST_F(Refusals, EachIsAnsweredWithTheStandardErrorAndWritesNothing) {
  auto scene = make_scene(*service, fresh_store(), StoreClient(*service, "lain"));
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a write is reported under the name of the case that caused it.
    auto before = footprint(*service);
    auto answer = c.send(*service, scene);
    EXPECT_EQ(answer.status, c.expected.status) << answer.body.dump();
    if (!c.expected.error.empty())
      EXPECT_EQ(error_of(answer), c.expected.error) << answer.body.dump();
    EXPECT_EQ(footprint(*service), before);
  }
  // The refusals spent nothing: the approved code still turns into tokens with its verifier.
  EXPECT_EQ(scene.app.exchange(scene.code, scene.pkce.verifier).status, 200);
}

}  // namespace
}  // namespace tavelo::testing
