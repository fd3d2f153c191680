#include <gtest/gtest.h>

#include "store_fixture.hpp"

namespace tavelo::testing {
namespace {

const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29);

class Organizations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<ServiceProcess>();
    owner = sign_up(*service, fresh_email("owner"));
  }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;
  static inline Account owner;

  static httplib::Result upload(const std::string& store_id, const std::string& content,
                                const std::string& type, const std::string& part = "file") {
    httplib::MultipartFormDataItems items = {{part, content, "logo.bin", type}};
    return service->api().Post("/organizations/" + store_id + "/logo/upload-url",
                               bearer(owner.token), items);
  }
};

TEST_F(Organizations, CreateValidatesAndKeepsMetadataAsSent) {
  auto client = service->api();
  struct Case {
    std::string name;
    std::string body;
    int status;
    Json metadata;
  };
  const std::vector<Case> cases = {
      {"metadata text", R"({"name":"  Toko Teks  ","metadata":"Toko kelontong"})", 201,
       "Toko kelontong"},
      {"metadata JSON text", R"({"name":"Toko Json","metadata":"{\"description\":\"a\"}"})", 201,
       "{\"description\":\"a\"}"},
      {"metadata object",
       R"({"name":"Toko Objek","metadata":{"description":"b","receiptDesign":{"paperWidth":58}}})",
       201, Json{{"description", "b"}, {"receiptDesign", {{"paperWidth", 58}}}}},
      {"no metadata", R"({"name":"Toko Polos"})", 201, nullptr},
      {"missing name", R"({"metadata":"x"})", 400, nullptr},
      {"blank name", R"({"name":"   "})", 400, nullptr},
      {"name not text", R"({"name":5})", 400, nullptr},
      {"name too long", Json{{"name", std::string(101, 'a')}}.dump(), 400, nullptr},
      {"metadata array", R"({"name":"Toko","metadata":[1]})", 400, nullptr},
      {"bad slug", R"({"name":"Toko","slug":"Bukan Slug!"})", 400, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = client.Post("/organizations", bearer(owner.token), c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    auto body = body_of(res);
    if (c.status != 201) {
      EXPECT_TRUE(body["error"].is_string());
      continue;
    }
    EXPECT_EQ(body["metadata"], c.metadata);
    EXPECT_TRUE(body["logo"].is_null());
    EXPECT_FALSE(body["slug"].get<std::string>().empty());
    auto again = client.Get("/organizations/" + body["id"].get<std::string>(), bearer(owner.token));
    EXPECT_EQ(body_of(again), body);
  }
  auto members =
      client.Get("/organizations/" + create_store(*service, owner, "Toko Admin") + "/members",
                 bearer(owner.token));
  auto list = body_of(members);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["userId"], owner.id);
  EXPECT_EQ(list[0]["role"], "admin");
  EXPECT_EQ(list[0]["user"]["email"], owner.email);
}

TEST_F(Organizations, ListPagesAndSearches) {
  auto lister = sign_up(*service, fresh_email("lister"));
  for (const char* name : {"Warung Satu", "Toko Dua", "Warung Tiga"}) {
    create_store(*service, lister, name);
  }
  struct Case {
    std::string query;
    int status;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"", 200, {"Warung Satu", "Toko Dua", "Warung Tiga"}},
      {"?offset=0&limit=2", 200, {"Warung Satu", "Toko Dua"}},
      {"?offset=2&limit=2", 200, {"Warung Tiga"}},
      {"?search=warung", 200, {"Warung Satu", "Warung Tiga"}},
      {"?search=%20dua%20", 200, {"Toko Dua"}},
      {"?search=%25", 200, {}},
      {"?limit=0", 400, {}},
      {"?limit=101", 400, {}},
      {"?offset=-1", 400, {}},
      {"?limit=abc", 400, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    auto res = service->api().Get("/organizations" + c.query, bearer(lister.token));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status != 200) continue;
    std::vector<std::string> names;
    for (const auto& org : body_of(res)) names.push_back(org["name"]);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(Organizations, UpdateChangesOnlyWhatIsSentAndNothingOnFailure) {
  auto client = service->api();
  auto id = create_store(*service, owner, "Toko Lama");
  auto path = "/organizations/" + id;
  auto other = create_store(*service, owner, "Toko Lain");
  auto other_slug = body_of(client.Get("/organizations/" + other, bearer(owner.token)))["slug"];

  auto changed = client.Patch(path, bearer(owner.token),
                              R"({"name":"Toko Baru","metadata":"{\"description\":\"baru\"}"})",
                              "application/json");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  auto now = body_of(client.Get(path, bearer(owner.token)));
  EXPECT_EQ(now["name"], "Toko Baru");
  EXPECT_EQ(now["metadata"], "{\"description\":\"baru\"}");

  // A taken slug refuses the whole change: the new name is not stored either.
  auto refused = client.Patch(path, bearer(owner.token),
                              Json{{"name", "Tidak Tersimpan"}, {"slug", other_slug}}.dump(),
                              "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 409);
  EXPECT_EQ(body_of(client.Get(path, bearer(owner.token)))["name"], "Toko Baru");

  auto bad = client.Patch(path, bearer(owner.token), R"({"name":""})", "application/json");
  EXPECT_EQ(bad->status, 400);
  auto gone = client.Patch("/organizations/00000000-0000-4000-8000-000000000000",
                           bearer(owner.token), R"({"name":"x"})", "application/json");
  EXPECT_EQ(gone->status, 404);
}

TEST_F(Organizations, DeleteRemovesTheStore) {
  auto client = service->api();
  auto id = create_store(*service, owner, "Toko Hapus");
  auto removed = client.Delete("/organizations/" + id, bearer(owner.token));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->status, 200);
  EXPECT_EQ(client.Get("/organizations/" + id, bearer(owner.token))->status, 404);
  for (const auto& org : body_of(client.Get("/organizations", bearer(owner.token)))) {
    EXPECT_NE(org["id"], id);
  }
}

TEST_F(Organizations, LogoUploadChecksTypeAndSizeAndServesTheImage) {
  auto id = create_store(*service, owner, "Toko Logo");
  struct Case {
    std::string name;
    std::string content;
    std::string type;
    std::string part;
    int status;
  };
  const std::vector<Case> cases = {
      {"text claiming to be an image", "hello", "image/png", "file", 400},
      {"empty file", "", "image/png", "file", 400},
      {"wrong part name", kPng, "image/png", "image", 400},
      {"over 5 MB", kPng + std::string(5 * 1024 * 1024, '\0'), "image/png", "file", 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = upload(id, c.content, c.type, c.part);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_TRUE(body_of(res)["error"].is_string());
  }
  auto first = upload(id, kPng, "image/png");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  auto first_url = body_of(first)["logo"].get<std::string>();
  EXPECT_EQ(body_of(first)["url"], first_url);
  ASSERT_TRUE(first_url.starts_with(service->api_origin() + "/uploads/"));
  auto image = service->api().Get(first_url.substr(service->api_origin().size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(image->body, kPng);

  // The web edition names the same image under /api; a new logo replaces the old file.
  auto web_view = body_of(service->web().Get("/api/organizations/" + id, bearer(owner.token)));
  EXPECT_TRUE(web_view["logo"].get<std::string>().starts_with("/api/uploads/"));
  auto second = upload(id, kPng, "image/png");
  ASSERT_EQ(second->status, 200);
  EXPECT_EQ(service->api().Get(first_url.substr(service->api_origin().size()))->status, 404);
}

}  // namespace
}  // namespace tavelo::testing
