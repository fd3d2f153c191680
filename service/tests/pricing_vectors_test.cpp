// The shared pricing cases (testdata/pricing.json), run against the pure pricing module and
// against the real service, which must price exactly alike.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "domain/pricing.hpp"
#include "store_data_client.hpp"

namespace tavelo::testing {
namespace {

// Each call reads and parses the file again, and a missing or malformed file makes parse throw,
// which fails the calling test.
Json load_cases() {
  std::ifstream in(std::string(TAVELO_TESTDATA_DIR) + "/pricing.json");
  return Json::parse(in)["cases"];
}

// Turns JSON null into nullopt and throws on a value of another type. The callers index a const
// Json, so the key itself must be in the case, with null written out for "none".
template <typename T>
std::optional<T> optional_of(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<T>();
}

// Products and variations share this shape, so both are read here. The values are positional:
// their order has to follow the fields of PriceHolder.
domain::PriceHolder holder_of(const Json& j) {
  return {j["id"].get<std::int64_t>(),
          j["name"].get<std::string>(),
          optional_of<std::string>(j["description"]),
          j["price"].get<double>(),
          j["cogs"].get<double>(),
          j["stock"].get<std::int64_t>(),
          optional_of<std::int64_t>(j["bundle_quantity"]),
          optional_of<double>(j["bundle_price"])};
}

// Builds the catalogue in memory under the case's own ids. The service test sends the same JSON
// through seed() instead, so both tests start from one description.
domain::Catalogue catalogue_of(const Json& j) {
  domain::Catalogue catalogue;
  for (const auto& p : j["products"]) {
    // A product begins with no variations; the loop below adds them in the order of the case.
    domain::CatalogueProduct product{holder_of(p), {}};
    for (const auto& v : p["variations"]) product.variations.push_back(holder_of(v));
    catalogue.products.push_back(std::move(product));
  }
  for (const auto& d : j["discounts"]) {
    catalogue.discounts.push_back({d["id"], d["code"], d["type"], d["percentage"].get<double>(),
                                   optional_of<std::int64_t>(d["product_id"])});
  }
  return catalogue;
}

TEST(PricingVectors, PureModulePricesEveryCase) {
  auto cases = load_cases();
  // A floor on the count: an emptied list would otherwise pass with nothing compared.
  ASSERT_GE(cases.size(), 20u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    auto priced = domain::price_sale(catalogue_of(c["catalogue"]), c["sale"]);
    const auto& expect = c["expect"];
    // A refused sale has to match in both the kind of fault and the exact text that the service
    // shows. There is no priced result to read after that, so the loop moves on.
    if (expect.contains("error")) {
      ASSERT_FALSE(priced.has_value());
      EXPECT_EQ(domain::fault_name(priced.error().fault), expect["error"]["kind"]);
      EXPECT_EQ(domain::service_message(priced.error()), expect["error"]["service"]);
      continue;
    }
    ASSERT_TRUE(priced.has_value()) << domain::service_message(priced.error());
    // Amounts are compared as exact doubles, without a tolerance, so a change in rounding or in
    // the order of the arithmetic can show up here.
    EXPECT_EQ(priced->total_amount, expect["total_amount"].get<double>());
    EXPECT_EQ(priced->profit, expect["profit"].get<double>());
    EXPECT_EQ(priced->discount, optional_of<std::string>(expect["discount"]));
    // The sizes must agree before the loop below indexes both lists by the same position.
    ASSERT_EQ(priced->items.size(), expect["items"].size());
    for (std::size_t i = 0; i < priced->items.size(); ++i) {
      EXPECT_EQ(priced->items[i].price, expect["items"][i]["price"].get<double>()) << i;
      EXPECT_EQ(priced->items[i].quantity, expect["items"][i]["quantity"]) << i;
    }
  }
}

// One service process serves the whole suite; cases are kept apart by giving each its own store.
class PricingOverHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;
};

// The catalogue of a case, created in a fresh store; maps the case's ids to the service's.
struct Seeded {
  // Keyed by the id written in the case, holding the id that the service assigned.
  std::map<std::int64_t, std::int64_t> products;
  std::map<std::int64_t, std::int64_t> variations;
};

// Products go first because a discount may name one, and its product_id can be translated only
// once the service has assigned the new id. Failures are reported with EXPECT, since gtest's
// ASSERT macros need a function that returns void.
Seeded seed(const StoreClient& store, const Json& catalogue) {
  Seeded ids;
  for (const auto& p : catalogue["products"]) {
    Json body = p;
    // The ids are dropped from the copy that is posted and read from the untouched case when the
    // map is filled.
    body.erase("id");
    for (auto& v : body["variations"]) v.erase("id");
    auto created = store.post("/products", body);
    EXPECT_EQ(created.status, 201) << created.body.dump();
    ids.products[p["id"]] = created.body["id"];
    // Variations are paired by position, which relies on the answer listing them in the order they
    // were sent.
    for (std::size_t i = 0; i < p["variations"].size(); ++i) {
      ids.variations[p["variations"][i]["id"]] = created.body["variations"][i]["id"];
    }
  }
  for (const auto& d : catalogue["discounts"]) {
    Json body = d;
    body.erase("id");
    // A null product_id is sent as it stands; a number is replaced by the id of the product
    // created above.
    if (!d["product_id"].is_null()) body["product_id"] = ids.products[d["product_id"]];
    auto created = store.post("/discounts", body);
    EXPECT_EQ(created.status, 201) << created.body.dump();
  }
  return ids;
}

// Translates one id of a sale. A value that is not an integer passes through unchanged, so the
// service gets the same malformed id as the pure module. An integer that the case never defined is
// moved up by 1,000,000, say 99 to 1000099, so that it stays clear of a real product that happens
// to be number 99.
Json remap(const Json& value, const std::map<std::int64_t, std::int64_t>& ids) {
  if (!value.is_number_integer()) return value;
  auto it = ids.find(value.get<std::int64_t>());
  return it == ids.end() ? Json(value.get<std::int64_t>() + 1'000'000) : Json(it->second);
}

TEST_F(PricingOverHttp, ServicePricesEveryCaseAsThePureModule) {
  StoreClient owner(*service, "harga");
  int n = 0;
  for (const auto& c : load_cases()) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // A fresh store for each case keeps stock and discounts of one case out of the next.
    auto store = owner.another_store("Toko harga " + std::to_string(++n));
    auto ids = seed(store, c["catalogue"]);
    Json sale = c["sale"];
    // A sale whose items are absent or not an array is posted as it is, for the service to refuse.
    if (sale.contains("items") && sale["items"].is_array()) {
      for (auto& item : sale["items"]) {
        item["product_id"] = remap(item["product_id"], ids.products);
        // Checked first because indexing a missing key of a mutable Json would add it as null and
        // change the request.
        if (item.contains("product_variation_id")) {
          item["product_variation_id"] = remap(item["product_variation_id"], ids.variations);
        }
      }
    }
    auto answer = store.post("/transactions", sale);
    const auto& expect = c["expect"];
    if (expect.contains("error")) {
      // Running out of stock is a conflict, 409; the other faults count as a bad request.
      EXPECT_EQ(answer.status, expect["error"]["kind"] == "insufficient_stock" ? 409 : 400);
      EXPECT_EQ(answer.body["error"], expect["error"]["service"]);
      continue;
    }
    ASSERT_EQ(answer.status, 201) << answer.body.dump();
    EXPECT_EQ(answer.body["total_amount"].get<double>(), expect["total_amount"].get<double>());
    EXPECT_EQ(answer.body["profit"].get<double>(), expect["profit"].get<double>());
    EXPECT_EQ(answer.body["discount"], expect["discount"]);
    ASSERT_EQ(answer.body["items"].size(), expect["items"].size());
    for (std::size_t i = 0; i < expect["items"].size(); ++i) {
      EXPECT_EQ(answer.body["items"][i]["price"].get<double>(),
                expect["items"][i]["price"].get<double>());
    }
    // Stock is checked only here, as the pure test compares prices alone. A null variation id in
    // the case becomes 0, and the stock is then looked up for the product itself.
    for (const auto& after : expect["stock_after"]) {
      auto product = ids.products[after["product_id"]];
      auto variation = after["product_variation_id"].is_null()
                           ? 0
                           : ids.variations[after["product_variation_id"]];
      EXPECT_EQ(store.stock(product, variation), after["stock"]);
    }
  }
}

}  // namespace
}  // namespace tavelo::testing
