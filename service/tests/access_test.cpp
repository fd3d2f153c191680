#include <gtest/gtest.h>

#include "store_fixture.hpp"

namespace tavelo::testing {
namespace {

// Alice is admin of store A, Bob a "user" of A, Carol admin of store B and no member of A.
class Access : public ::testing::Test {
 protected:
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

  static inline std::unique_ptr<ServiceProcess> service;
  static inline Account alice, bob, carol;
  static inline std::string store_a, store_b;
};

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
  const std::string unknown = "/organizations/00000000-0000-4000-8000-000000000000";
  const std::vector<Case> cases = {
      {"no session", "", "GET", a, "", 401},
      {"unknown token", "forged-token", "GET", a, "", 401},
      {"no session, list", "", "GET", "/organizations", "", 401},
      {"no session, create", "", "POST", "/organizations", R"({"name":"X"})", 401},
      {"outsider reads", carol.token, "GET", a, "", 403},
      {"outsider lists members", carol.token, "GET", a + "/members", "", 403},
      {"outsider updates", carol.token, "PATCH", a, R"({"name":"Diambil"})", 403},
      {"outsider deletes", carol.token, "DELETE", a, "", 403},
      {"member of another store", alice.token, "GET", b, "", 403},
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
       Json{{"organizationId", store_b}}.dump(), 403},
      {"active store unknown", alice.token, "PATCH", "/organizations/active",
       R"({"organizationId":"00000000-0000-4000-8000-000000000000"})", 404},
  };
  auto client = service->api();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    if (!c.token.empty()) headers = bearer(c.token);
    httplib::Result res =
        c.method == "GET"     ? client.Get(c.path, headers)
        : c.method == "POST"  ? client.Post(c.path, headers, c.body, "application/json")
        : c.method == "PATCH" ? client.Patch(c.path, headers, c.body, "application/json")
                              : client.Delete(c.path, headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    if (c.status >= 400) EXPECT_TRUE(body_of(res)["error"].is_string()) << res->body;
  }
}

TEST_F(Access, ListsOnlyTheCallersStores) {
  auto client = service->api();
  struct Case {
    Account who;
    std::vector<std::string> ids;
  };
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
  auto before = client.Get("/organizations/active", bearer(bob.token));
  EXPECT_TRUE(body_of(before)["organizationId"].is_null());
  auto set = client.Patch("/organizations/active", bearer(bob.token),
                          Json{{"organizationId", store_a}}.dump(), "application/json");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->status, 200);
  EXPECT_EQ(body_of(client.Get("/organizations/active", bearer(bob.token)))["organizationId"],
            store_a);
  EXPECT_TRUE(body_of(client.Get("/organizations/active", bearer(carol.token)))["organizationId"]
                  .is_null());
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
  auto outsider = web.Get("/api/organizations/" + store_a, bearer(carol.token));
  ASSERT_TRUE(outsider);
  EXPECT_EQ(outsider->status, 403);
  auto member =
      web.Get("/api/organizations/" + store_a, {{"Cookie", "tavelo_session=" + bob.token}});
  ASSERT_TRUE(member);
  EXPECT_EQ(member->status, 200);
}

}  // namespace
}  // namespace tavelo::testing
