// The AI chat history against the real service: 30 conversations kept per user and store,
// versions that refuse a stale save with 409, imports that never overwrite, and no access to
// another user's or another store's conversations.

#include <gtest/gtest.h>

#include <memory>

#include "service_process.hpp"

namespace tavelo::testing {
namespace {

// A signed-up store admin talking to the history of one of their stores.
struct HistoryClient {
  // Not owned: the fixture keeps the process alive. Copies of a client are therefore cheap, and
  // the tests copy one and change a single field to try a wrong store or owner.
  const ServiceProcess* service;
  Account account;
  std::string store_id;

  // Sends the account twice, as the token and by id in the owner header. The service requires the
  // two to agree, so changing account.id alone is enough to get a 403.
  httplib::Headers headers() const {
    auto h = bearer(account.token);
    h.emplace("X-Tavelo-History-Owner", account.id);
    return h;
  }
  // An empty id gives the path of the list, any other id that of one conversation. The store goes
  // in the query in both cases.
  std::string path(const std::string& id = "") const {
    return "/ai-chat/history" + (id.empty() ? "" : "/" + id) + "?organization_id=" + store_id;
  }
  // Status 0 stands for a request that got no answer, so a lost connection shows up as a failed
  // comparison of the status.
  std::pair<int, Json> answer(const httplib::Result& r) const {
    return {r ? r->status : 0, body_of(r)};
  }
  std::pair<int, Json> list() const { return answer(service->api().Get(path(), headers())); }
  std::pair<int, Json> read(const std::string& id) const {
    return answer(service->api().Get(path(id), headers()));
  }
  std::pair<int, Json> put(const std::string& id, const Json& body) const {
    return answer(service->api().Put(path(id), headers(), body.dump(), "application/json"));
  }
  std::pair<int, Json> remove(const std::string& id) const {
    return answer(service->api().Delete(path(id), headers()));
  }
};

// Creates a further store for an existing account and returns its id, so one account can have
// several separate histories.
std::string store_of(const ServiceProcess& service, const Account& owner, const std::string& name) {
  auto res = service.api().Post("/organizations", bearer(owner.token),
                                Json({{"name", name}}).dump(), "application/json");
  EXPECT_TRUE(res && res->status == 201);
  return Json::parse(res->body)["id"];
}

// Makes a fixed, well-formed version 4 UUID from a number, padded to twelve digits: 31 ends in
// 000000000031. The buffer holds the 36 characters and the terminating zero.
std::string uuid(int n) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

// One full exchange in the order the service accepts, user first and then assistant. Tests compare
// it whole with what is stored, so the hadDrafts flag must survive as well.
Json messages(const std::string& question, const std::string& answer = "Jawaban.") {
  return Json::array({{{"role", "user"}, {"content", question}},
                      {{"role", "assistant"}, {"content", answer}, {"hadDrafts", true}}});
}

// `version` is the one the client last saw: 0 for a conversation not stored yet, then the number
// returned by the latest save.
Json save_body(std::int64_t version, const std::string& question) {
  return {{"version", version}, {"messages", messages(question)}, {"title", question}};
}

// All the tests share one service process. Each starts with admin(), which signs up a new account
// with its own store, so the same uuid(1) can be used in every test.
class AiHistory : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  static void TearDownTestSuite() { service.reset(); }

  static HistoryClient admin(const std::string& hint) {
    auto account = sign_up(*service, fresh_email(hint));
    return {service.get(), account, store_of(*service, account, "Toko " + hint)};
  }

  static inline std::unique_ptr<ServiceProcess> service;
};

TEST_F(AiHistory, SavesReadsAndDeletesAConversation) {
  auto me = admin("riwayat");
  auto [created, first] = me.put(uuid(1), save_body(0, "Berapa omzet hari ini?"));
  ASSERT_EQ(created, 200) << first.dump();
  EXPECT_EQ(first["version"], 1);
  EXPECT_EQ(first["title"], "Berapa omzet hari ini?");
  EXPECT_EQ(first["messages"], messages("Berapa omzet hari ini?"));

  auto [listed, list] = me.list();
  ASSERT_EQ(listed, 200);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], uuid(1));
  // The list leaves the messages out; they come only with reading a single conversation.
  EXPECT_FALSE(list[0].contains("messages"));

  auto [read, one] = me.read(uuid(1));
  ASSERT_EQ(read, 200);
  EXPECT_EQ(one["messages"][1]["hadDrafts"], true);

  EXPECT_EQ(me.remove(uuid(1)).first, 200);
  EXPECT_EQ(me.read(uuid(1)).first, 404);
  EXPECT_EQ(me.list().second, Json::array());
}

TEST_F(AiHistory, TheThirtyFirstConversationDropsTheOldest) {
  auto me = admin("tigapuluh");
  // With room for 30, the 31st save pushes out uuid(1). The list runs from newest to oldest, so 31
  // stands first and 2 last.
  for (int n = 1; n <= 31; ++n) {
    ASSERT_EQ(me.put(uuid(n), save_body(0, "Pertanyaan " + std::to_string(n))).first, 200);
  }
  auto [status, list] = me.list();
  ASSERT_EQ(status, 200);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front()["id"], uuid(31));
  EXPECT_EQ(list.back()["id"], uuid(2));
  EXPECT_EQ(me.read(uuid(1)).first, 404);
  // Saving the oldest again makes it the newest.
  ASSERT_EQ(me.put(uuid(2), save_body(1, "Pertanyaan 2 lagi")).first, 200);
  // Its first save returned version 1, so that is the version sent here. The order follows the
  // latest save, not the first one.
  EXPECT_EQ(me.list().second.front()["id"], uuid(2));
}

TEST_F(AiHistory, AStaleVersionIsAConflict) {
  auto me = admin("versi");
  ASSERT_EQ(me.put(uuid(1), save_body(0, "Satu")).first, 200);
  auto [second, saved] = me.put(uuid(1), save_body(1, "Dua"));
  ASSERT_EQ(second, 200);
  EXPECT_EQ(saved["version"], 2);

  struct Case {
    const char* name;
    std::string id;
    std::int64_t version;
  };
  // Saved once and then deleted, so version 1 was its last valid version. The save below must not
  // bring it back.
  ASSERT_EQ(me.put(uuid(9), save_body(0, "Dihapus")).first, 200);
  ASSERT_EQ(me.remove(uuid(9)).first, 200);
  // uuid(1) now stands at version 2. Lower and higher numbers are refused alike, so a save must
  // name exactly the stored version.
  for (const auto& c : {Case{"version seen before the other device saved", uuid(1), 1},
                        Case{"new conversation whose id is already stored", uuid(1), 0},
                        Case{"version from the future", uuid(1), 3},
                        Case{"deleted on another device", uuid(9), 1}}) {
    auto [status, body] = me.put(c.id, save_body(c.version, "Basi"));
    EXPECT_EQ(status, 409) << c.name;
    EXPECT_EQ(body["error"],
              "Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan "
              "sebelum melanjutkan.")
        << c.name;
  }
  // None of the four refused saves may have touched the messages.
  EXPECT_EQ(me.read(uuid(1)).second["messages"], messages("Dua"));
}

TEST_F(AiHistory, AnImportNeverOverwrites) {
  auto me = admin("impor");
  // The time is sent as a floating-point number, as a JavaScript client may do. The JSON library
  // compares numbers by value, so the check below passes whether it comes back as an integer or
  // not.
  Json old = {{"version", 0},
              {"messages", messages("Lama")},
              {"title", "Lama"},
              {"importOnly", true},
              {"updatedAt", 1700000000000.0}};
  auto [first, stored] = me.put(uuid(1), old);
  ASSERT_EQ(first, 200) << stored.dump();
  EXPECT_EQ(stored["version"], 1);
  EXPECT_EQ(stored["updatedAt"], 1700000000000);

  // Same id and other messages. An ordinary save with version 0 would get 409 here, but an import
  // gets 200 with "imported": false, so a client can run its import again without handling an
  // error.
  old["messages"] = messages("Lain");
  auto [again, answer] = me.put(uuid(1), old);
  ASSERT_EQ(again, 200);
  EXPECT_EQ(answer, Json({{"imported", false}}));
  EXPECT_EQ(me.read(uuid(1)).second["messages"], messages("Lama"));
}

TEST_F(AiHistory, OnlyTheOwnerInTheirStoreReachesAConversation) {
  auto me = admin("pemilik");
  ASSERT_EQ(me.put(uuid(1), save_body(0, "Rahasia toko")).first, 200);

  auto stranger = admin("orang-lain");
  HistoryClient stranger_in_my_store = stranger;
  // The token and the owner header both belong to the stranger, so the store is the only thing
  // wrong. The answer is 404, the same as for a conversation that does not exist.
  stranger_in_my_store.store_id = me.store_id;
  EXPECT_EQ(stranger_in_my_store.list().first, 404);
  EXPECT_EQ(stranger_in_my_store.read(uuid(1)).first, 404);

  // The same id in the stranger's own store is another conversation.
  EXPECT_EQ(stranger.read(uuid(1)).first, 404);
  ASSERT_EQ(stranger.put(uuid(1), save_body(0, "Milik orang lain")).first, 200);
  // Deletes only the stranger's copy; the next line shows that mine, under the same id, is still
  // there.
  EXPECT_EQ(stranger.remove(uuid(1)).first, 200);
  EXPECT_EQ(me.read(uuid(1)).second["messages"], messages("Rahasia toko"));

  // My other store has its own history.
  HistoryClient my_other_store = me;
  // Same account, other store: the history depends on both, not on the user alone.
  my_other_store.store_id = store_of(*service, me.account, "Toko pemilik 2");
  EXPECT_EQ(my_other_store.list().second, Json::array());
  EXPECT_EQ(my_other_store.read(uuid(1)).first, 404);

  // The header must name the signed-in account.
  HistoryClient wrong_owner = me;
  wrong_owner.account.id = stranger.account.id;
  EXPECT_EQ(wrong_owner.list().first, 403);
  // Here the header is missing altogether, which is refused just like one naming another account.
  EXPECT_EQ(me.answer(service->api().Get(me.path(), bearer(me.account.token))).first, 403);
}

TEST_F(AiHistory, RefusesMalformedRequests) {
  auto me = admin("tolak");
  // The bad bodies differ from a valid one in one point each: no answer, the wrong order, an
  // unknown member, a question of spaces only, and 4001 characters where 4000 are allowed.
  auto user_only = Json::array({{{"role", "user"}, {"content", "Halo"}}});
  auto assistant_first = Json::array(
      {{{"role", "assistant"}, {"content", "Halo"}}, {{"role", "user"}, {"content", "Hai"}}});
  auto extra_member = messages("Halo");
  extra_member[0]["files"] = Json::array({"struk.pdf"});
  auto blank = messages("   ");
  auto long_question = messages(std::string(4001, 'a'));
  for (const auto& bad : {user_only, assistant_first, extra_member, blank, long_question}) {
    // The title is left out here as it is in the accepted save at the end, so that cannot be the
    // cause of the 400.
    EXPECT_EQ(me.put(uuid(1), {{"version", 0}, {"messages", bad}}).first, 400) << bad.dump();
  }
  EXPECT_EQ(me.put(uuid(1), {{"version", -1}, {"messages", messages("Halo")}}).first, 400);
  EXPECT_EQ(me.put("bukan-uuid", save_body(0, "Halo")).first, 400);
  HistoryClient no_store = me;
  // A store id that is not a UUID gets 400, unlike a well-formed one the user has no access to,
  // which gets 404.
  no_store.store_id = "bukan-uuid";
  EXPECT_EQ(no_store.list().first, 400);
  // 4000 characters of a three-byte script are within the limit.
  std::string wide;
  // Makes 4000 x 3 = 12000 bytes, so a limit counted in bytes would refuse it.
  for (int i = 0; i < 4000; ++i) wide += "\xE2\x82\xAC";
  auto [status, stored] = me.put(uuid(2), {{"version", 0}, {"messages", messages(wide)}});
  EXPECT_EQ(status, 200);
  // No title was sent, so the service supplies one. size() counts bytes: 300 of them are 100
  // three-byte characters, cut between characters.
  EXPECT_EQ(stored["title"].get<std::string>().size(), 300u);
}

}  // namespace
}  // namespace tavelo::testing
