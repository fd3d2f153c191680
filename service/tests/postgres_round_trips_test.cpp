// How many times a request waits for PostgreSQL: the service runs in this process on the real
// backend, so that its count of round trips is read around one request at a time. A database a
// network hop away makes every one of them part of the request's latency.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/open_database.hpp"
#include "db/postgres_database.hpp"
#include "http/server.hpp"
#include "settings.hpp"
#include "test_postgres.hpp"
#include "tokens.hpp"

namespace tavelo::testing {
namespace {

using Json = nlohmann::json;

class RoundTrips : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(init_crypto());
    settings.api_port = 0;
    settings.web_port = 0;
    settings.data_dir =
        std::filesystem::temp_directory_path() / ("tavelo-trips-" + database.name());
    std::filesystem::create_directories(settings.data_dir);
    settings.database_url = database.url();
    auto opened = db::open_database(settings);
    ASSERT_TRUE(opened) << opened.error();
    db = std::move(*opened);
    postgres = dynamic_cast<db::PostgresDatabase*>(db.get());
    ASSERT_NE(postgres, nullptr);
    server = std::make_unique<http::Server>(settings, *db);
    ASSERT_TRUE(server->bind());
    server->start();

    auto signed_up =
        post("/auth/sign-up/email",
             {{"name", "Uji"}, {"email", "trips@example.com"}, {"password", "rahasia123"}});
    ASSERT_EQ(signed_up.status, 200) << signed_up.body;
    token = Json::parse(signed_up.body)["token"];
    auto store = post("/organizations", {{"name", "Toko Jauh"}});
    ASSERT_EQ(store.status, 201) << store.body;
    store_id = Json::parse(store.body)["id"];
    auto product = post("/products", {{"name", "Kopi"}, {"price", 1000}, {"stock", 1000}});
    ASSERT_EQ(product.status, 201) << product.body;
    product_id = Json::parse(product.body)["id"];
    auto other = post("/products", {{"name", "Teh"}, {"price", 3000}, {"stock", 1000}});
    ASSERT_EQ(other.status, 201) << other.body;
    other_product_id = Json::parse(other.body)["id"];
  }

  void TearDown() override {
    if (server) server->stop();
    server.reset();
    db.reset();
    std::filesystem::remove_all(settings.data_dir);
  }

  httplib::Headers headers() const {
    httplib::Headers all = {{"Authorization", "Bearer " + token}};
    if (!store_id.empty()) all.emplace("X-Tavelo-Organization", store_id);
    return all;
  }
  httplib::Response post(const std::string& path, const Json& body) {
    httplib::Client client(server->api_origin());
    auto res = client.Post(path, headers(), body.dump(), "application/json");
    return res ? *res : httplib::Response{};
  }
  httplib::Response get(const std::string& path) {
    httplib::Client client(server->api_origin());
    auto res = client.Get(path, headers());
    return res ? *res : httplib::Response{};
  }

  // The round trips `request` waited for, with the answer it got.
  template <class Request>
  std::uint64_t trips_of(Request request, int expected_status) {
    auto before = postgres->round_trips();
    auto answer = request();
    auto after = postgres->round_trips();
    EXPECT_EQ(answer.status, expected_status) << answer.body;
    return after - before;
  }

  Json sale(const Json& items, const std::string& key) const {
    return {{"items", items}, {"payment_method", "cash"}, {"idempotency_key", key}};
  }

  TestDatabase database;
  Settings settings;
  std::unique_ptr<db::Database> db;
  db::PostgresDatabase* postgres = nullptr;
  std::unique_ptr<http::Server> server;
  std::string token;
  std::string store_id;
  std::int64_t product_id = 0;
  std::int64_t other_product_id = 0;
};

TEST_F(RoundTrips, ASignedInReadOfOneProductWaitsTwiceAtMost) {
  auto path = "/products/" + std::to_string(product_id);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(trips_of([&] { return get(path); }, 200), 2u);
  }
}

// The access check; the turn, BEGIN and the catalogue; the sale's row; its items, however many;
// its stock and movements with COMMIT.
TEST_F(RoundTrips, ASaleWaitsFiveTimesAtMostWhateverItsItems) {
  const std::vector<Json> carts = {
      {{{"product_id", product_id}, {"quantity", 1}}},
      {{{"product_id", product_id}, {"quantity", 2}},
       {{"product_id", other_product_id}, {"quantity", 3}}},
  };
  for (std::size_t i = 0; i < carts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(
        trips_of([&] { return post("/transactions", sale(carts[i], "jauh-" + std::to_string(i))); },
                 201),
        5u);
  }
  // The sales were stored whole: the stock went down by what each took.
  EXPECT_EQ(Json::parse(get("/products/" + std::to_string(product_id)).body)["stock"], 997);
  EXPECT_EQ(Json::parse(get("/products/" + std::to_string(other_product_id)).body)["stock"], 997);
}

}  // namespace
}  // namespace tavelo::testing
