// Products, discounts and stock corrections against the real service: the main paths, the
// refusals, and the bad-input table.

#include <gtest/gtest.h>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

// Every test here builds its own data by calling fresh_store() first, so expected stock figures
// and list sizes count from nothing. The ordinary requests go through the store client that call
// returns. Requests it isn't used for, such as multipart uploads, malformed bodies and missing
// headers, go through service->api() instead.
class Records : public StoreSuite<Records> {
 public:
  static constexpr const char* kHint = "catatan";
};

// Creation cleans up what it is given: the name loses its outer spaces, price is rounded to two
// decimals (5000.456 becomes 5000.46), while cogs and bundle price come back whole (2999.6 becomes
// 3000, 4000.4 becomes 4000).
TEST_F(Records, ProductLifecycleNormalisesMoneyAndKeepsVariations) {
  auto store = fresh_store();
  auto created = store.post(
      "/products", {{"name", "  Kopi Susu "},
                    {"price", 5000.456},
                    {"cogs", 2999.6},
                    {"description", "Gelas besar"},
                    {"stock", 7},
                    {"bundle_quantity", 3},
                    {"bundle_price", 4000.4},
                    {"variations", {{{"name", "Dingin"}, {"price", 6000}, {"stock", 2}}}}});
  // The fields read next exist only in a successful answer, so the test stops here on failure and
  // prints the service's reply.
  ASSERT_EQ(created.status, 201) << created.body.dump();
  const auto& p = created.body;
  EXPECT_EQ(p["name"], "Kopi Susu");
  EXPECT_EQ(p["price"], 5000.46);
  EXPECT_EQ(p["cogs"], 3000);
  EXPECT_EQ(p["bundle_price"], 4000);
  EXPECT_EQ(p["bundle_quantity"], 3);
  // A product without a photo still carries the key, with null as its value.
  EXPECT_TRUE(p["photo_url"].is_null());
  ASSERT_EQ(p["variations"].size(), 1u);
  auto path = "/products/" + std::to_string(p["id"].get<std::int64_t>());

  auto variation_id = p["variations"][0]["id"];
  // An explicit null clears a field, and an omitted field keeps its value, which is why price is
  // still 5000.46 afterwards. The same holds inside variations: the entry with an id updates the
  // existing one and keeps its unsent price of 6000, while the entry without an id is added as
  // new.
  auto changed = store.patch(path, {{"description", nullptr},
                                    {"bundle_quantity", nullptr},
                                    {"bundle_price", nullptr},
                                    {"variations",
                                     {{{"id", variation_id}, {"name", "Dingin"}, {"stock", 5}},
                                      {{"name", "Panas"}, {"price", 5500}}}}});
  ASSERT_EQ(changed.status, 200) << changed.body.dump();
  EXPECT_TRUE(changed.body["description"].is_null());
  EXPECT_TRUE(changed.body["bundle_quantity"].is_null());
  EXPECT_EQ(changed.body["price"], 5000.46);
  ASSERT_EQ(changed.body["variations"].size(), 2u);
  // The id must survive the update; a service that deleted and recreated all variations would fail
  // here.
  EXPECT_EQ(changed.body["variations"][0]["id"], variation_id);
  EXPECT_EQ(changed.body["variations"][0]["stock"], 5);
  EXPECT_EQ(changed.body["variations"][0]["price"], 6000);
  EXPECT_EQ(changed.body["variations"][1]["name"], "Panas");

  // Compares the whole body, so the answer to the update has to match what a later read returns,
  // field by field.
  EXPECT_EQ(store.get(path).body, changed.body);
  // Deleting succeeds because no sale or discount names this product.
  // ProductNamedBySaleOrDiscountCannotBeDeleted covers the opposite case.
  EXPECT_EQ(store.del(path).status, 200);
  EXPECT_EQ(store.get(path).status, 404);
}

// The list reads all products of a page and all their variations at once; each product must
// still get exactly its own variations, in their order.
TEST_F(Records, ListedProductsCarryTheirOwnVariationsInOrder) {
  auto store = fresh_store();
  struct Made {
    std::int64_t id;
    std::vector<std::string> variations;
  };
  std::vector<Made> made;
  // The counts 3, 0, 1 and 2 are uneven on purpose: with an empty product in second place,
  // variations handed out by position instead of by product would land on the wrong entry.
  const std::vector<std::vector<std::string>> names = {
      {"Kecil", "Sedang", "Besar"}, {}, {"Merah"}, {"Hitam", "Putih"}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Starts as an empty array because a default Json value is null, and the product without
    // variations should send [] instead.
    Json variations = Json::array();
    for (const auto& name : names[i]) variations.push_back({{"name", name}, {"price", 1000}});
    made.push_back(
        {store.product(
             {{"name", "Produk " + std::to_string(i)}, {"price", 500}, {"variations", variations}}),
         names[i]});
  }
  // Reordered after creation: the stored order, not the order of ids, counts.
  auto first = "/products/" + std::to_string(made[0].id);
  auto stored = store.get(first).body["variations"];
  // Sends the stored objects back complete with their ids, so this reorders existing variations
  // and creates none. Indexes 2, 0, 1 of Kecil, Sedang, Besar give Besar, Kecil, Sedang.
  ASSERT_EQ(store.patch(first, {{"variations", {stored[2], stored[0], stored[1]}}}).status, 200);
  made[0].variations = {"Besar", "Kecil", "Sedang"};

  auto listed = store.get("/products?offset=0&limit=100");
  ASSERT_EQ(listed.status, 200);
  // Guards the indexing in the loop below, and shows that variations don't multiply the product
  // rows: four products give four entries, not one per variation.
  ASSERT_EQ(listed.body.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    // Products are expected in the order they were created, and the later update of the first one
    // must not move it.
    EXPECT_EQ(listed.body[i]["id"], made[i].id);
    std::vector<std::string> got;
    for (const auto& v : listed.body[i]["variations"]) got.push_back(v["name"]);
    EXPECT_EQ(got, made[i].variations);
  }
}

// A product of another store is answered like one that doesn't exist, with 404 and not a
// permission error, for reading, changing and deleting alike.
TEST_F(Records, ProductsOfAnotherStoreAreNotVisible) {
  auto mine = fresh_store();
  auto theirs = fresh_store();
  auto id = theirs.product({{"name", "Rahasia"}, {"price", 1}, {"stock", 1}});
  auto path = "/products/" + std::to_string(id);
  EXPECT_EQ(mine.get(path).status, 404);
  EXPECT_EQ(mine.patch(path, {{"name", "Curian"}}).status, 404);
  EXPECT_EQ(mine.del(path).status, 404);
  // Asks for 1 piece while the other store has 1, so a stock shortage can't be the cause of the
  // refusal. The stock check at the end shows that nothing was taken.
  Json sale = {{"items", {{{"product_id", id}, {"quantity", 1}}}}};
  EXPECT_EQ(mine.post("/transactions", sale).body["error"], "Produk tidak ditemukan.");
  EXPECT_EQ(theirs.stock(id), 1);
}

TEST_F(Records, ProductNamedBySaleOrDiscountCannotBeDeleted) {
  auto store = fresh_store();
  auto sold = store.product({{"name", "Terjual"}, {"price", 100}, {"stock", 3}});
  auto promoted = store.product({{"name", "Promo"}, {"price", 100}, {"stock", 3}});
  ASSERT_EQ(
      store.post("/transactions", {{"items", {{{"product_id", sold}, {"quantity", 1}}}}}).status,
      201);
  ASSERT_EQ(store
                .post("/discounts", {{"name", "Promo"},
                                     {"code", "P1"},
                                     {"type", "individual_item"},
                                     {"percentage", 5},
                                     {"product_id", promoted}})
                .status,
            201);
  // Each product is blocked for a different reason, the first by a sale and the second by a
  // discount, yet both get the same status and the same combined message.
  for (auto id : {sold, promoted}) {
    auto removed = store.del("/products/" + std::to_string(id));
    EXPECT_EQ(removed.status, 409);
    EXPECT_EQ(removed.body["error"],
              "Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus.");
  }
}

TEST_F(Records, PhotoIsCheckedStoredAndServed) {
  auto store = fresh_store();
  auto id = store.product({{"name", "Foto"}, {"price", 1}, {"stock", 1}});
  auto path = "/products/" + std::to_string(id) + "/photo/upload-url";
  // The explicit length of 16 is needed because the data contains zero bytes: built from the
  // literal alone, the string would end after the first 8 bytes.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Posts a multipart form with one part named "file". The file name "foto" has no extension, so
  // only the declared type and the content can tell the service what it is.
  auto upload = [&](const std::string& content, const std::string& type) {
    httplib::MultipartFormDataItems items = {{"file", content, "foto", type}};
    return service->api().Post(path, bearer(store.token(), store.organization_id()), items);
  };
  // The declared type says PNG but the content doesn't, so a service that relied on the header
  // alone would accept this.
  auto refused = upload("%PDF-1.4 bukan gambar", "image/png");
  // The result is empty when no response arrived at all, so it must be tested before it is
  // dereferenced; the other direct client calls do the same.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  auto stored = upload(png, "image/png");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->status, 200) << stored->body;
  auto url = body_of(stored)["photo_url"].get<std::string>();
  // The upload answer gives the same address under two keys, and both have to stay equal.
  EXPECT_EQ(body_of(stored)["url"], url);
  ASSERT_TRUE(url.starts_with(service->api_origin() + "/uploads/"));
  // The client already knows the origin, so only the path is passed. No bearer headers are sent: a
  // stored photo is readable without signing in.
  auto served = service->api().Get(url.substr(service->api_origin().size()));
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  EXPECT_EQ(served->body, png);
  EXPECT_EQ(store.get("/products/" + std::to_string(id)).body["photo_url"], url);
}

TEST_F(Records, DiscountCodesAreUniquePerStoreAndFoundByCode) {
  auto store = fresh_store();
  auto teh = store.product({{"name", "Teh"}, {"price", 100}, {"stock", 3}});
  auto created = store.post("/discounts", {{"name", "Hemat"},
                                           {"code", "HEMAT 10"},
                                           {"type", "for_all_item"},
                                           {"percentage", 10},
                                           {"product_id", teh}});
  ASSERT_EQ(created.status, 201) << created.body.dump();
  // The request named a product, but a discount of type for_all_item drops it and stores null. The
  // type change further down depends on this.
  EXPECT_TRUE(created.body["product_id"].is_null());
  // %20 is the encoded space in "HEMAT 10", so the code must be decoded before the lookup. The
  // lookup is also case-sensitive, as the lower-case request just below gets 404.
  auto found = store.get("/discounts/code/HEMAT%2010");
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.body, created.body);
  EXPECT_EQ(store.get("/discounts/code/hemat%2010").status, 404);

  auto duplicate = store.post(
      "/discounts",
      {{"name", "Lagi"}, {"code", "HEMAT 10"}, {"type", "for_all_item"}, {"percentage", 5}});
  EXPECT_EQ(duplicate.status, 409);
  EXPECT_EQ(duplicate.body["error"], "Kode diskon sudah digunakan.");
  // A second store may use the same code, so uniqueness has to be checked per store and not over
  // the whole table.
  EXPECT_EQ(
      fresh_store()
          .post(
              "/discounts",
              {{"name", "Lain"}, {"code", "HEMAT 10"}, {"type", "for_all_item"}, {"percentage", 5}})
          .status,
      201);

  auto path = "/discounts/" + std::to_string(created.body["id"].get<std::int64_t>());
  auto changed = store.patch(path, {{"percentage", 15}});
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body["percentage"], 15);
  // The product was dropped at creation, so switching the type alone leaves an individual discount
  // without one and is refused. Sending type and product together in one update is accepted.
  auto individual = store.patch(path, {{"type", "individual_item"}});
  EXPECT_EQ(individual.status, 400);
  EXPECT_EQ(individual.body["error"], "Harap pilih produk untuk diskon individual");
  EXPECT_EQ(store.patch(path, {{"type", "individual_item"}, {"product_id", teh}}).status, 200);
  EXPECT_EQ(store.del(path).status, 200);
  EXPECT_EQ(store.get(path).status, 404);
}

TEST_F(Records, StockAdjustmentsLeaveMovementsAndNeverGoBelowZero) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 10}});
  // The rows run in order against the same product, so stock is the level expected after that row,
  // carried over from the rows before: 10 becomes 7, stays 7 through the refusals, then becomes 0.
  // Reordering rows means recalculating it.
  struct Case {
    std::string name;
    Json body;
    int status;
    std::string error;
    int stock;
  };
  // " abc " is five characters as sent but three once trimmed, so the minimum of 5 counts the
  // trimmed reason. A count of 2.5 is refused, not rounded.
  const std::vector<Case> cases = {
      {"counted stock",
       {{"product_id", kopi}, {"new_stock", 7}, {"reason", "hasil stok opname"}},
       200,
       "",
       7},
      {"reason too short",
       {{"product_id", kopi}, {"new_stock", 3}, {"reason", " abc "}},
       400,
       "Isi alasan penyesuaian stok minimal 5 karakter.",
       7},
      {"below zero",
       {{"product_id", kopi}, {"new_stock", -1}, {"reason", "hilang semua"}},
       400,
       "Stok tidak valid.",
       7},
      {"fractional",
       {{"product_id", kopi}, {"new_stock", 2.5}, {"reason", "hilang semua"}},
       400,
       "Stok tidak valid.",
       7},
      {"unknown product",
       {{"product_id", 999999}, {"new_stock", 2}, {"reason", "hilang semua"}},
       404,
       "Produk tidak ditemukan.",
       7},
      {"to zero",
       {{"product_id", kopi}, {"new_stock", 0}, {"reason", "rusak terkena air"}},
       200,
       "",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto adjusted = store.post("/inventory/adjustments", c.body);
    EXPECT_EQ(adjusted.status, c.status) << adjusted.body.dump();
    if (!c.error.empty()) {
      EXPECT_EQ(adjusted.body["error"], c.error);
    }
    EXPECT_EQ(store.stock(kopi), c.stock);
  }
  // Stock can also be changed through the product itself; that path must leave a movement too,
  // with stock_reason as its reason.
  auto updated = store.patch("/products/" + std::to_string(kopi),
                             {{"stock", 4}, {"stock_reason", "barang datang"}});
  ASSERT_EQ(updated.status, 200);

  auto movements = store.get("/inventory/movements?product_id=" + std::to_string(kopi));
  ASSERT_EQ(movements.status, 200);
  // Three movements, newest first: 0 to 4, 7 to 0 and 10 to 7. The four refused rows leave none,
  // and neither does the opening stock of 10.
  ASSERT_EQ(movements.body.size(), 3u);
  const auto& newest = movements.body[0];
  EXPECT_EQ(newest["stock_before"], 0);
  EXPECT_EQ(newest["stock_after"], 4);
  EXPECT_EQ(newest["reason"], "barang datang");
  EXPECT_EQ(newest["kind"], "adjustment");
  EXPECT_EQ(newest["created_by_name"], "Uji");
  EXPECT_TRUE(newest["created_at"].is_string());
  EXPECT_EQ(movements.body[1]["reason"], "rusak terkena air");
  EXPECT_EQ(movements.body[2]["stock_before"], 10);
  EXPECT_EQ(movements.body[2]["stock_after"], 7);

  // The product filter is mandatory: leaving it out is a bad request, while an unknown product is
  // not found.
  EXPECT_EQ(store.get("/inventory/movements").status, 400);
  EXPECT_EQ(store.get("/inventory/movements?product_id=999999").status, 404);
}

TEST_F(Records, BadInputIsRefusedAndNothingIsStored) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 5}});
  auto one = "/products/" + std::to_string(kopi);
  struct Case {
    std::string name;
    std::string method;
    std::string path;
    Json body;
    int status;
    std::string error;
  };
  // No row may succeed, so all of them can share one product with 5 in stock. An unknown id in the
  // path gives 404, but one inside the body, such as a discount's product, gives 400. Well-formed
  // requests that clash with current stock give 409: 6 pieces against 5.
  const std::vector<Case> cases = {
      {"product without name",
       "POST",
       "/products",
       {{"price", 1}},
       400,
       "Nama produk wajib diisi."},
      {"product without price",
       "POST",
       "/products",
       {{"name", "X"}},
       400,
       "Nilai harga, biaya, atau diskon tidak valid."},
      {"negative price",
       "POST",
       "/products",
       {{"name", "X"}, {"price", -1}},
       400,
       "Nilai harga, biaya, atau diskon tidak valid."},
      {"absurd price",
       "POST",
       "/products",
       {{"name", "X"}, {"price", 1e12}},
       400,
       "Nilai harga, biaya, atau diskon tidak valid."},
      {"price as text",
       "POST",
       "/products",
       {{"name", "X"}, {"price", "1000"}},
       400,
       "Nilai harga, biaya, atau diskon tidak valid."},
      {"fractional stock",
       "POST",
       "/products",
       {{"name", "X"}, {"price", 1}, {"stock", 1.5}},
       400,
       "Stok tidak valid."},
      {"bundle of 0",
       "POST",
       "/products",
       {{"name", "X"}, {"price", 1}, {"bundle_quantity", 0}},
       400,
       "Jumlah bundle tidak valid."},
      {"variation without name",
       "POST",
       "/products",
       {{"name", "X"}, {"price", 1}, {"variations", {{{"price", 1}}}}},
       400,
       "Nama variasi wajib diisi."},
      {"variation of another product",
       "PATCH",
       one,
       {{"variations", {{{"id", 999999}, {"name", "Y"}}}}},
       400,
       "Variasi produk tidak ditemukan."},
      {"negative stock by update", "PATCH", one, {{"stock", -3}}, 400, "Stok tidak valid."},
      {"empty name by update", "PATCH", one, {{"name", "  "}}, 400, "Nama produk wajib diisi."},
      {"unknown product",
       "PATCH",
       "/products/999999",
       {{"name", "Y"}},
       404,
       "Produk tidak ditemukan."},
      {"discount percentage above 100",
       "POST",
       "/discounts",
       {{"name", "D"}, {"code", "D"}, {"type", "for_all_item"}, {"percentage", 101}},
       400,
       "Nilai harga, biaya, atau diskon tidak valid."},
      {"discount of unknown type",
       "POST",
       "/discounts",
       {{"name", "D"}, {"code", "D"}, {"type", "semua"}, {"percentage", 1}},
       400,
       "Tipe diskon tidak valid."},
      {"discount for an unknown product",
       "POST",
       "/discounts",
       {{"name", "D"},
        {"code", "D"},
        {"type", "individual_item"},
        {"percentage", 1},
        {"product_id", 999999}},
       400,
       "Produk diskon tidak ditemukan."},
      {"sale without items",
       "POST",
       "/transactions",
       {{"items", Json::array()}},
       400,
       "Keranjang masih kosong."},
      {"sale with a bad time",
       "POST",
       "/transactions",
       {{"items", {{{"product_id", kopi}, {"quantity", 1}}}}, {"created_at", "kemarin"}},
       400,
       "Waktu transaksi tidak valid."},
      {"sale with an absurd quantity",
       "POST",
       "/transactions",
       {{"items", {{{"product_id", kopi}, {"quantity", 1e300}}}}},
       400,
       "Jumlah barang tidak valid."},
      {"sale over stock",
       "POST",
       "/transactions",
       {{"items", {{{"product_id", kopi}, {"quantity", 6}}}}},
       409,
       "Stok Kopi tidak cukup."},
      {"sale with a number as key",
       "POST",
       "/transactions",
       {{"items", {{{"product_id", kopi}, {"quantity", 1}}}}, {"idempotency_key", 7}},
       400,
       "ID checkout tidak valid."},
      {"void of an unknown sale",
       "POST",
       "/transactions/999999/void",
       {{"reason", "salah input"}},
       404,
       "Transaksi tidak ditemukan."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows are either POST or PATCH; any other method text would be sent as PATCH.
    auto answer = c.method == "POST" ? store.post(c.path, c.body) : store.patch(c.path, c.body);
    EXPECT_EQ(answer.status, c.status) << answer.body.dump();
    EXPECT_EQ(answer.body["error"], c.error);
  }
  // Read once after the whole table: stock, name and the empty variation list must be as created,
  // so neither the refused updates nor the refused sales left a partial change.
  auto unchanged = store.get(one).body;
  EXPECT_EQ(unchanged["stock"], 5);
  EXPECT_EQ(unchanged["name"], "Kopi");
  EXPECT_TRUE(unchanged["variations"].empty());

  auto client = service->api();
  auto headers = bearer(store.token(), store.organization_id());
  // Two mebibytes of spaces are no valid JSON either, so the expected 413 instead of 400 shows
  // that size is judged before the content is parsed.
  auto oversized =
      client.Post("/transactions", headers, std::string(2 * 1024 * 1024, ' '), "application/json");
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  auto not_json = client.Post("/products", headers, "{nope", "application/json");
  ASSERT_TRUE(not_json);
  EXPECT_EQ(not_json->status, 400);
  // The body would be a valid product and the token is present; the only thing lacking is the
  // organization, so the 400 comes from that.
  auto no_store = client.Post("/products", bearer(store.token()), R"({"name":"X","price":1})",
                              "application/json");
  ASSERT_TRUE(no_store);
  EXPECT_EQ(no_store->status, 400);
  // Without any headers even an existing product answers 401, so the sign-in check comes before
  // the lookup.
  auto signed_out = client.Get(one);
  ASSERT_TRUE(signed_out);
  EXPECT_EQ(signed_out->status, 401);
}

}  // namespace
}  // namespace tavelo::testing
