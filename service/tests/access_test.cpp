/*
 * Sends requests to a running service as an admin, a plain member, an outsider and a caller
 * without a session, and checks what each may see or change. The suite shares one service, three
 * accounts and two stores, so a test that changes state has to work on its own records or undo the
 * change: the expiry test signs up a separate user, and the active-store test clears its choice
 * again. Where a status says too little, the tests also compare the bodies.
 */
#include <gtest/gtest.h>

#include "store_fixture.hpp"

namespace tavelo::testing {
namespace {

// Alice is admin of store A, Bob a "user" of A, Carol admin of store B and no member of A.
class Access : public ::testing::Test {
 protected:
  // Runs once for the suite. The order matters: each store is created in its admin's name, and
  // add_member takes Bob's e-mail, which is known only after his sign-up.
  static void SetUpTestSuite() {
    service = std::make_unique<ServiceProcess>();
    alice = sign_up(*service, fresh_email("alice"));
    bob = sign_up(*service, fresh_email("bob"));
    carol = sign_up(*service, fresh_email("carol"));
    store_a = create_store(*service, alice, "Toko A");
    store_b = create_store(*service, carol, "Toko B");
    add_member(*service, alice, store_a, bob.email, "user");
  }
  static void TearDownTestSuite() { service.reset(); }

  // Static because gtest builds a new fixture object for each test, while these have to outlive
  // all of them.
  static inline std::unique_ptr<ServiceProcess> service;
  static inline Account alice, bob, carol;
  static inline std::string store_a, store_b;
};

// The refusals come in three kinds: 401 without a valid session, 404 for a caller who is not a
// member, whether or not the store exists, and 403 for a member whose role is too low. The rows
// that succeed only read, so the shared stores keep their names and members for the tests that
// follow.
TEST_F(Access, EveryCallChecksSessionMembershipAndRole) {
  struct Case {
    std::string name;
    std::string token;
    std::string method;
    std::string path;
    std::string body;
    int status;
  };
  const std::string a = "/organizations/" + store_a;
  const std::string b = "/organizations/" + store_b;
  // Has the shape of a version-4 UUID, so the 404 is about a store that does not exist and not
  // about a badly formed id.
  const std::string unknown = "/organizations/00000000-0000-4000-8000-000000000000";
  const std::vector<Case> cases = {
      {"no session", "", "GET", a, "", 401},
      {"unknown token", "forged-token", "GET", a, "", 401},
      {"no session, list", "", "GET", "/organizations", "", 401},
      {"no session, create", "", "POST", "/organizations", R"({"name":"X"})", 401},
      {"outsider reads", carol.token, "GET", a, "", 404},
      {"outsider lists members", carol.token, "GET", a + "/members", "", 404},
      {"outsider updates", carol.token, "PATCH", a, R"({"name":"Diambil"})", 404},
      {"outsider deletes", carol.token, "DELETE", a, "", 404},
      {"member of another store", alice.token, "GET", b, "", 404},
      {"unknown store", alice.token, "GET", unknown, "", 404},
      {"user reads", bob.token, "GET", a, "", 200},
      {"user lists members", bob.token, "GET", a + "/members", "", 200},
      {"user updates", bob.token, "PATCH", a, R"({"name":"Ganti"})", 403},
      {"user deletes", bob.token, "DELETE", a, "", 403},
      {"user adds member", bob.token, "POST", a + "/members",
       Json{{"email", carol.email}, {"role", "admin"}}.dump(), 403},
      {"user uploads logo", bob.token, "POST", a + "/logo/upload-url", "", 403},
      {"admin reads", alice.token, "GET", a, "", 200},
      {"active store not mine", alice.token, "PATCH", "/organizations/active",
       Json{{"organizationId", store_b}}.dump(), 404},
      {"active store unknown", alice.token, "PATCH", "/organizations/active",
       R"({"organizationId":"00000000-0000-4000-8000-000000000000"})", 404},
  };
  auto client = service->api();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    // An empty token sends no header at all, which is a different case from "forged-token", where
    // a token is sent but belongs to no session.
    if (!c.token.empty()) headers = bearer(c.token);
    // Get and Delete are called without a body; the rows that use them leave it empty.
    httplib::Result res =
        c.method == "GET"     ? client.Get(c.path, headers)
        : c.method == "POST"  ? client.Post(c.path, headers, c.body, "application/json")
        : c.method == "PATCH" ? client.Patch(c.path, headers, c.body, "application/json")
                              : client.Delete(c.path, headers);
    // Without a response there is nothing for the checks below to dereference, so the test stops
    // here.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    // Every refusal has to carry a text under "error", whichever check made it.
    if (c.status >= 400) EXPECT_TRUE(body_of(res)["error"].is_string()) << res->body;
  }
}

// A session past its end opens nothing: neither the caller's own account nor their store.
TEST_F(Access, ASessionPastItsEndOpensNothing) {
  // A user of his own, because ending the session of Alice, Bob or Carol would break the other
  // tests.
  auto dave = sign_up(*service, fresh_email("dave"));
  auto store_d = create_store(*service, dave, "Toko D");
  auto client = service->api();
  // Shows that the session works beforehand; otherwise the 401s below could have another cause.
  ASSERT_EQ(client.Get("/users/me", bearer(dave.token))->status, 200);
  auto db = service->open_database();
  // Moves the end of the session into the past in the database, so the test needs no waiting. The
  // service keeps running and has to notice the new end on the next request.
  auto ended = db::transact(*db, db::Access::write, [&](db::Connection& c) {
    return c.execute(
        "UPDATE sessions SET expires_at = '2020-01-01T00:00:00.000Z' "
        "WHERE user_id = (SELECT id FROM users WHERE email = ?)",
        {dave.email});
  });
  ASSERT_TRUE(ended) << ended.error();
  // Exactly one session changed. With 0 the update would have missed Dave's session, and the
  // answers below would say nothing about its end.
  ASSERT_EQ(*ended, 1);
  // The first element is spelt as std::string because both elements of the list need the same type
  // for it to be deduced. Dave is admin of the second path's store, so a 404 or 403 there would
  // also be wrong.
  for (const auto& path : {std::string("/users/me"), "/organizations/" + store_d}) {
    SCOPED_TRACE(path);
    auto res = client.Get(path, bearer(dave.token));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
    EXPECT_EQ(body_of(res)["error"], "Sesi berakhir. Masuk kembali.") << res->body;
  }
}

// An outsider must not learn which store ids exist: every store-scoped endpoint answers a store
// that exists exactly as it answers an id no store has.
TEST_F(Access, OutsidersGetTheSameAnswerForAStoreThatExistsAndOneThatDoesNot) {
  struct Endpoint {
    std::string method;
    std::string path;  // "{store}" is replaced by the store id
    std::string body;
    bool id_in_header;  // the store travels in X-Tavelo-Organization, not in the path
  };
  const std::string sale = R"({"items":[{"product_id":1,"quantity":1}]})";
  const std::vector<Endpoint> endpoints = {
      {"GET", "/organizations/{store}", "", false},
      {"PATCH", "/organizations/{store}", R"({"name":"Diambil"})", false},
      {"DELETE", "/organizations/{store}", "", false},
      {"POST", "/organizations/{store}/logo/upload-url", "", false},
      {"GET", "/organizations/{store}/members", "", false},
      {"POST", "/organizations/{store}/members", Json{{"email", carol.email}}.dump(), false},
      {"PATCH", "/organizations/active", R"({"organizationId":"{store}"})", false},
      {"GET", "/products", "", true},
      {"GET", "/products/page", "", true},
      {"GET", "/products/1", "", true},
      {"POST", "/products", R"({"name":"Kopi","price":1000})", true},
      {"GET", "/discounts/page", "", true},
      {"GET", "/discounts/code/HEMAT", "", true},
      {"GET", "/expenses", "", true},
      {"POST", "/expenses", R"({"amount":1000})", true},
      {"GET", "/transactions/page", "", true},
      {"GET", "/transactions/1", "", true},
      {"POST", "/transactions", sale, true},
      {"POST", "/transactions/1/void", R"({"reason":"salah input"})", true},
      {"GET", "/summary", "", true},
      {"GET", "/inventory/movements?product_id=1", "", true},
      {"POST", "/inventory/adjustments", R"({"product_id":1,"new_stock":1,"reason":"opname"})",
       true},
      {"POST", "/offline/mutations",
       R"({"key":"k","resource":"expenses","method":"POST","body":{"amount":1}})", true},
  };
  const std::string unknown = "00000000-0000-4000-8000-000000000000";
  auto client = service->api();
  // Sends one endpoint's request with Carol's token for the given store. Only the store id differs
  // between two calls for the same endpoint, so a difference in the answers can come only from the
  // store.
  auto send = [&](const Endpoint& e, const std::string& store) {
    auto fill = [&](std::string text) {
      // 7 is the length of "{store}". The search starts again from the front after each
      // replacement and ends because an id does not contain the placeholder. The body is filled
      // too, since "/organizations/active" carries the id there.
      for (auto at = text.find("{store}"); at != std::string::npos; at = text.find("{store}"))
        text.replace(at, 7, store);
      return text;
    };
    auto headers = e.id_in_header ? bearer(carol.token, store) : bearer(carol.token);
    auto path = fill(e.path);
    auto body = fill(e.body);
    httplib::Result res =
        e.method == "GET"     ? client.Get(path, headers)
        : e.method == "POST"  ? client.Post(path, headers, body, "application/json")
        : e.method == "PATCH" ? client.Patch(path, headers, body, "application/json")
                              : client.Delete(path, headers);
    // A request without a response counts as status 0, which fails the check for 404.
    return std::pair{res ? res->status : 0, body_of(res)};
  };
  for (const auto& e : endpoints) {
    SCOPED_TRACE(e.method + " " + e.path);
    auto existing = send(e, store_a);
    auto missing = send(e, unknown);
    // Both checks are needed: two equal 500 answers would pass the comparison alone, and two 404
    // answers with different messages would pass the status check alone.
    EXPECT_EQ(existing.first, 404) << existing.second.dump();
    EXPECT_EQ(existing, missing) << existing.second.dump() << " vs " << missing.second.dump();
  }
  // Members still learn the difference between their store and their role.
  EXPECT_EQ(client.Get("/summary", bearer(bob.token, store_a))->status, 403);
}

TEST_F(Access, ListsOnlyTheCallersStores) {
  auto client = service->api();
  struct Case {
    Account who;
    std::vector<std::string> ids;
  };
  // Each user expects exactly one id, so another user's store in the list fails the comparison.
  // The limit of 100 leaves room for such a store on the same page, where it would be seen.
  for (const auto& c :
       std::vector<Case>{{alice, {store_a}}, {bob, {store_a}}, {carol, {store_b}}}) {
    auto res = client.Get("/organizations?offset=0&limit=100", bearer(c.who.token));
    ASSERT_TRUE(res);
    std::vector<std::string> ids;
    for (const auto& org : body_of(res)) ids.push_back(org["id"]);
    EXPECT_EQ(ids, c.ids) << c.who.email;
  }
}

TEST_F(Access, ActiveStoreIsRememberedPerUser) {
  auto client = service->api();
  // Bob has to start without an active store. The other tests leave it that way: their requests to
  // this route use the tokens of Alice and Carol, and are refused.
  auto before = client.Get("/organizations/active", bearer(bob.token));
  EXPECT_TRUE(body_of(before)["organizationId"].is_null());
  auto set = client.Patch("/organizations/active", bearer(bob.token),
                          Json{{"organizationId", store_a}}.dump(), "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  EXPECT_EQ(body_of(client.Get("/organizations/active", bearer(bob.token)))["organizationId"],
            store_a);
  // Bob's choice does not reach Carol. Her null also shows that creating a store does not make it
  // the active one, as she created store B.
  EXPECT_TRUE(body_of(client.Get("/organizations/active", bearer(carol.token)))["organizationId"]
                  .is_null());
  // Null is a valid value that clears the choice, while the number sent further down is refused
  // with 400. Clearing also returns Bob to the state he started in.
  auto cleared = client.Patch("/organizations/active", bearer(bob.token),
                              R"({"organizationId":null})", "application/json");
  EXPECT_EQ(cleared->status, 200);
  EXPECT_TRUE(
      body_of(client.Get("/organizations/active", bearer(bob.token)))["organizationId"].is_null());
  auto wrong_type = client.Patch("/organizations/active", bearer(bob.token),
                                 R"({"organizationId":42})", "application/json");
  EXPECT_EQ(wrong_type->status, 400);
}

TEST_F(Access, WebEditionUsesTheSameRulesUnderApi) {
  auto web = service->web();
  // A 404 and not a 401: the web edition recognised the bearer token and refused Carol for not
  // being a member.
  auto outsider = web.Get("/api/organizations/" + store_a, bearer(carol.token));
  ASSERT_TRUE(outsider);
  EXPECT_EQ(outsider->status, 404);
  // The same session token, now sent as a cookie and not in a bearer header, has to open the store
  // for a member.
  auto member =
      web.Get("/api/organizations/" + store_a, {{"Cookie", "tavelo_session=" + bob.token}});
  ASSERT_TRUE(member);
  EXPECT_EQ(member->status, 200);
}

}  // namespace
}  // namespace tavelo::testing
