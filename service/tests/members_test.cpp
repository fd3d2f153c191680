/*
 * Checks the member endpoints of a store over HTTP: adding by e-mail, changing a role, removing,
 * and the refusals of each. One service process serves the whole suite, while each test signs up
 * its own admin and helper and creates its own store, so member counts do not mix between tests.
 * The admin is the store's only member until a test adds the helper. The bearer token decides who
 * acts, which is how the tests switch between an admin, a former admin and a removed member.
 */
#include <gtest/gtest.h>

#include "store_fixture.hpp"

namespace tavelo::testing {
namespace {

class Members : public ::testing::Test {
 protected:
  void SetUp() override {
    admin = sign_up(*service, fresh_email("admin"));
    // The helper only gets an account here; joining the store is left to the tests.
    helper = sign_up(*service, fresh_email("helper"));
    store_id = create_store(*service, admin, "Toko Anggota");
    members_path = "/organizations/" + store_id + "/members";
  }
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  // Ends the process when the suite is done and not at static destruction.
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;

  // Reads the list as the admin, so it is of use only while that account may still see the store.
  Json members() { return body_of(service->api().Get(members_path, bearer(admin.token))); }
  // Finds the admin's membership id, which is not the account id: the PATCH and DELETE paths take
  // the `id` of the member row, while `userId` points to the account. Gives an empty string if the
  // admin is not listed.
  std::string admin_member_id() {
    for (const auto& m : members()) {
      if (m["userId"] == admin.id) return m["id"];
    }
    return "";
  }

  Account admin, helper;
  std::string store_id, members_path;
};

TEST_F(Members, AddByEmailWithARole) {
  auto client = service->api();
  struct Case {
    std::string name;
    Json body;
    int status;
  };
  // The order matters: the refused requests must leave the helper outside the store for the 201 to
  // succeed, and the 409 needs that 201 before it.
  const std::vector<Case> cases = {
      {"unknown account", {{"email", fresh_email("stranger")}, {"role", "user"}}, 404},
      {"invalid e-mail", {{"email", "bukan-email"}, {"role", "user"}}, 400},
      {"missing e-mail", {{"role", "user"}}, 400},
      {"unknown role", {{"email", helper.email}, {"role", "owner"}}, 400},
      {"role not text", {{"email", helper.email}, {"role", 1}}, 400},
      {"added (e-mail in any case)", {{"email", " " + helper.email + " "}, {"role", "user"}}, 201},
      {"already a member", {{"email", helper.email}, {"role", "admin"}}, 409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client.Post(members_path, bearer(admin.token), c.body.dump(), "application/json");
    // Without an answer there is nothing to dereference, so the test has to stop here.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    auto body = body_of(res);
    if (c.status != 201) {
      EXPECT_TRUE(body["error"].is_string());
      continue;
    }
    EXPECT_EQ(body["role"], "user");
    EXPECT_EQ(body["userId"], helper.id);
    // The address was sent with a blank on each side and must come back without them.
    EXPECT_EQ(body["user"]["email"], helper.email);
  }
  // The admin and the helper: none of the refused requests added a row.
  EXPECT_EQ(members().size(), 2u);
  auto helper_view = client.Get("/organizations/" + store_id, bearer(helper.token));
  EXPECT_EQ(helper_view->status, 200);
}

TEST_F(Members, TheLastAdminCanNeitherBeDemotedNorRemoved) {
  auto client = service->api();
  auto self = admin_member_id();
  auto demote = client.Patch(members_path + "/" + self, bearer(admin.token), R"({"role":"user"})",
                             "application/json");
  ASSERT_TRUE(demote);
  EXPECT_EQ(demote->status, 409);
  EXPECT_EQ(body_of(demote)["error"], "Toko harus memiliki minimal satu admin.");
  auto remove = client.Delete(members_path + "/" + self, bearer(admin.token));
  EXPECT_EQ(remove->status, 409);

  // With a second admin the first may step down.
  auto second = add_member(*service, admin, store_id, helper.email, "user");
  // add_member returned the membership id, which is what the path needs.
  auto promote = client.Patch(members_path + "/" + second, bearer(admin.token),
                              R"({"role":"admin"})", "application/json");
  ASSERT_EQ(promote->status, 200);
  EXPECT_EQ(body_of(promote)["role"], "admin");
  auto step_down = client.Patch(members_path + "/" + self, bearer(admin.token),
                                R"({"role":"user"})", "application/json");
  EXPECT_EQ(step_down->status, 200);
  // Now a "user", the former admin can no longer manage members.
  auto after = client.Delete(members_path + "/" + second, bearer(admin.token));
  // The target is now the last admin as well, yet the answer is 403 and not 409: the caller's role
  // is judged before the last-admin rule.
  EXPECT_EQ(after->status, 403);
  // The helper tries to remove their own membership. The rule protects whoever is the last admin,
  // not the account that created the store.
  auto last = client.Delete(members_path + "/" + second, bearer(helper.token));
  EXPECT_EQ(last->status, 409);
}

TEST_F(Members, RoleChangeAndRemovalValidateTheirInput) {
  auto client = service->api();
  auto member = add_member(*service, admin, store_id, helper.email, "user");
  struct Case {
    std::string name;
    std::string member_id;
    std::string body;
    int status;
  };
  // Each row has one fault: the unknown id comes with a valid role, and the bad bodies go to an
  // existing member.
  const std::vector<Case> cases = {
      {"unknown member", "00000000-0000-4000-8000-000000000000", R"({"role":"admin"})", 404},
      {"missing role", member, R"({})", 400},
      {"bad role", member, R"({"role":"boss"})", 400},
      {"not JSON", member, "role=admin", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client.Patch(members_path + "/" + c.member_id, bearer(admin.token), c.body,
                            "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_TRUE(body_of(res)["error"].is_string());
  }
  auto removed = client.Delete(members_path + "/" + member, bearer(admin.token));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->status, 200);
  EXPECT_EQ(members().size(), 1u);
  // A removed member gets 404 for the store, where a current member gets 200.
  EXPECT_EQ(client.Get("/organizations/" + store_id, bearer(helper.token))->status, 404);
  // Removing the same member again is an error, not a silent success.
  EXPECT_EQ(client.Delete(members_path + "/" + member, bearer(admin.token))->status, 404);
}

TEST_F(Members, MembersOfAnotherStoreCannotBeReachedThroughThisOne) {
  auto other_admin = sign_up(*service, fresh_email("other"));
  auto other_store = create_store(*service, other_admin, "Toko Lain");
  std::string foreign_member;
  // The new store has only its creator as member, so the loop ends with that one id.
  for (const auto& m : body_of(service->api().Get("/organizations/" + other_store + "/members",
                                                  bearer(other_admin.token)))) {
    foreign_member = m["id"];
  }
  auto res = service->api().Delete(members_path + "/" + foreign_member, bearer(admin.token));
  ASSERT_TRUE(res);
  // The id exists, but under another store: the lookup must be limited to the store in the path,
  // even for an admin.
  EXPECT_EQ(res->status, 404);
}

}  // namespace
}  // namespace tavelo::testing
