// Offline change batches against the real service: each kind of change for each resource,
// repeated keys, stale `before` values and the refusals.

#include <gtest/gtest.h>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class OfflineMutations : public StoreSuite<OfflineMutations> {
 public:
  static constexpr const char* kHint = "antrean";

 protected:
  // Wraps one change in the envelope the endpoint expects, always under the store's own id. The
  // default `before` is an empty object, which names no old value.
  static Answer send(const StoreClient& store, const std::string& key, const std::string& resource,
                     const std::string& method, Json id, Json body, Json before = Json::object()) {
    Json change = {{"key", key},           {"organization_id", store.organization_id()},
                   {"resource", resource}, {"method", method},
                   {"body", body},         {"before", before}};
    // A creation passes nullptr, and the member is then left out entirely and not sent as null.
    if (!id.is_null()) change["id"] = id;
    return store.post("/offline/mutations", change);
  }
};

TEST_F(OfflineMutations, EachResourceIsCreatedChangedAndDeleted) {
  auto store = fresh_store();
  // A bystander: no change in this test names it, and its stock is checked again at the end.
  auto product_id =
      store.product({{"name", "Gula"}, {"price", 14000}, {"cogs", 12000}, {"stock", 3}});
  struct Case {
    std::string resource;
    Json create;
    Json change;
    Json before;  // the created row's values of the changed members
    std::string changed_member;
  };
  // Amounts are kept with two decimals, so `before` holds the stored value and not the one sent:
  // 10000.456 becomes 10000.46 and 12.346 becomes 12.35. With the unrounded number the first PATCH
  // would look stale.
  const std::vector<Case> cases = {
      {"products",
       {{"name", "Kopi"},
        {"price", 10000.456},
        {"cogs", 5000},
        {"stock", 4},
        {"bundle_quantity", nullptr},
        {"bundle_price", nullptr},
        {"photo_url", nullptr},
        {"variations", Json::array()}},
       {{"price", 12000}, {"stock", 7}, {"stock_reason", "Stok opname"}},
       {{"price", 10000.46}, {"stock", 4}},
       "price"},
      {"discounts",
       {{"name", "Hemat"},
        {"code", "HEMAT"},
        {"type", "for_all_item"},
        {"percentage", 10},
        {"product_id", nullptr}},
       {{"percentage", 15}},
       {{"percentage", 10}, {"type", "for_all_item"}, {"product_id", nullptr}},
       "percentage"},
      {"expenses",
       {{"amount", 12.346},
        {"description", "Plastik"},
        {"date", "2026-03-14T00:00:00.000Z"},
        {"category", "pembelian"},
        {"payment_method", "cash"}},
       {{"amount", 20000}, {"date", "2026-03-15T00:00:00.000Z"}},
       {{"amount", 12.35}, {"date", "2026-03-14T00:00:00.000Z"}},
       "amount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    // Every step has its own key, such as "products-buat" and "products-ubah". All of them go to
    // one store, where a key used twice would be matched against the earlier change.
    auto created = send(store, c.resource + "-buat", c.resource, "POST", nullptr, c.create);
    ASSERT_EQ(created.status, 200) << created.body.dump();
    auto row = created.body["result"];
    auto id = row["id"].get<std::int64_t>();
    EXPECT_GT(id, 0);
    auto path = "/" + c.resource + "/" + std::to_string(id);
    // The result of a change must be the same row a normal GET returns, since the device keeps it
    // as its own copy.
    EXPECT_EQ(store.get(path).body, row);

    auto changed = send(store, c.resource + "-ubah", c.resource, "PATCH", id, c.change, c.before);
    ASSERT_EQ(changed.status, 200) << changed.body.dump();
    for (const auto& [member, value] : c.change.items()) {
      // The reason goes along with the stock change and is not looked up in the row. Asking for a
      // missing member with operator[] would also insert a null into changed.body, which is
      // compared as a whole below.
      if (member != "stock_reason") EXPECT_EQ(changed.body["result"][member], value) << member;
    }
    EXPECT_EQ(store.get(path).body, changed.body["result"]);

    // The device still believes the old value: someone else's change must not be overwritten.
    auto stale = send(store, c.resource + "-basi", c.resource, "PATCH", id, {{c.changed_member, 1}},
                      c.before);
    EXPECT_EQ(stale.status, 409);
    // The message names the member that differs in parentheses, for example "(price)".
    EXPECT_NE(stale.body["error"].get<std::string>().find("(" + c.changed_member + ")"),
              std::string::npos)
        << stale.body.dump();
    // The refusal carries the row the service holds, so the device can settle it in place.
    EXPECT_EQ(stale.body["conflict"]["current"], changed.body["result"]);
    EXPECT_EQ(store.get(path).body, changed.body["result"]);
    // `row` is the state before the PATCH, so a delete based on it is as stale as the change
    // above. The next delete sends the current row and goes through.
    auto stale_delete =
        send(store, c.resource + "-hapus-basi", c.resource, "DELETE", id, Json::object(), row);
    EXPECT_EQ(stale_delete.status, 409);

    auto deleted = send(store, c.resource + "-hapus", c.resource, "DELETE", id, Json::object(),
                        changed.body["result"]);
    ASSERT_EQ(deleted.status, 200) << deleted.body.dump();
    EXPECT_EQ(deleted.body, Json({{"result", nullptr}}));
    EXPECT_EQ(store.get(path).status, 404);

    // Changing a deleted row is a conflict, 409 and not 404, because the device has to settle it.
    auto gone = send(store, c.resource + "-ubah-hilang", c.resource, "PATCH", id, c.change);
    EXPECT_EQ(gone.status, 409);
    EXPECT_NE(gone.body["error"].get<std::string>().find("sudah dihapus di server"),
              std::string::npos);
    // This has to come before the null check: operator[] would add a missing `current` as null and
    // let that check pass.
    EXPECT_TRUE(gone.body["conflict"].contains("current"));
    EXPECT_TRUE(gone.body["conflict"]["current"].is_null());
  }
  EXPECT_EQ(store.stock(product_id), 3);
}

TEST_F(OfflineMutations, RepeatedKeyReturnsTheStoredResultWithoutApplyingAgain) {
  auto store = fresh_store();
  Json expense = {{"amount", 5000}, {"description", "Parkir"}};
  auto first = send(store, "kunci-1", "expenses", "POST", nullptr, expense);
  auto again = send(store, "kunci-1", "expenses", "POST", nullptr, expense);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(again.status, 200);
  // The whole answer is compared, row id included, so a second insert would show here as well as
  // in the list size.
  EXPECT_EQ(again.body, first.body);
  EXPECT_EQ(store.get("/expenses").body.size(), 1u);

  auto id = first.body["result"]["id"];
  auto patch =
      send(store, "kunci-2", "expenses", "PATCH", id, {{"amount", 7000}}, {{"amount", 5000}});
  ASSERT_EQ(patch.status, 200);
  // Sent again after a lost answer, the stale `before` is not checked: the change was applied.
  EXPECT_EQ(
      send(store, "kunci-2", "expenses", "PATCH", id, {{"amount", 7000}}, {{"amount", 5000}}).body,
      patch.body);
  auto removed = send(store, "kunci-3", "expenses", "DELETE", id, Json::object());
  // The row is already gone, so this answer can only match if it is the stored one.
  EXPECT_EQ(send(store, "kunci-3", "expenses", "DELETE", id, Json::object()).body, removed.body);
  // The key was first used for a creation, so a delete under it is another change and is refused.
  auto reused = send(store, "kunci-1", "expenses", "DELETE", id, Json::object());
  EXPECT_EQ(reused.status, 409);
  EXPECT_EQ(reused.body["error"], "Kunci perubahan sudah dipakai untuk perubahan lain.");
  // There is no row to settle: `conflict` belongs to stale changes, not to a key used wrongly.
  EXPECT_FALSE(reused.body.contains("conflict"));

  // Keys belong to their store.
  auto other = fresh_store();
  auto elsewhere = send(other, "kunci-1", "expenses", "POST", nullptr, expense);
  // The same key in another store creates a row of its own and does not return the first store's
  // answer.
  EXPECT_NE(elsewhere.body["result"]["id"], first.body["result"]["id"]);
}

// A key names one whole change: only the same resource, method, row and body get the stored
// answer; any other change sent with that key is refused and changes nothing.
TEST_F(OfflineMutations, AReusedKeyIsMatchedOnTheWholeChange) {
  auto store = fresh_store();
  auto parkir = send(store, "buat-parkir", "expenses", "POST", nullptr, {{"amount", 5000}});
  auto plastik = send(store, "buat-plastik", "expenses", "POST", nullptr, {{"amount", 2000}});
  ASSERT_EQ(parkir.status, 200);
  ASSERT_EQ(plastik.status, 200);
  auto id = parkir.body["result"]["id"].get<std::int64_t>();
  auto other_id = plastik.body["result"]["id"].get<std::int64_t>();
  Json body = {{"amount", 7000}, {"description", "Parkir"}};
  // This is the change the key stands for; every case below is measured against it.
  auto first = send(store, "ubah-parkir", "expenses", "PATCH", id, body, {{"amount", 5000}});
  ASSERT_EQ(first.status, 200) << first.body.dump();

  // The two spellings differ as text, "7000" and "7000.0", but are equal as numbers, so the match
  // must compare values and not the serialized body.
  Json written_as_float = body;
  written_as_float["amount"] = 7000.0;
  struct Case {
    std::string name;
    std::string resource;
    std::string method;
    Json id;
    Json body;
    int status;
  };
  const std::vector<Case> cases = {
      {"the same change", "expenses", "PATCH", id, body, 200},
      {"the same change, amount written 7000.0", "expenses", "PATCH", id, written_as_float, 200},
      {"another amount",
       "expenses",
       "PATCH",
       id,
       {{"amount", 9000}, {"description", "Parkir"}},
       409},
      {"a member less", "expenses", "PATCH", id, {{"amount", 7000}}, 409},
      {"another row", "expenses", "PATCH", other_id, body, 409},
      {"another method", "expenses", "DELETE", id, Json::object(), 409},
      {"another resource", "discounts", "PATCH", id, body, 409},
      {"a creation", "expenses", "POST", nullptr, body, 409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No `before` is passed, although the first request had one, and the same change is still
    // recognized: `before` is not part of the match.
    auto again = send(store, "ubah-parkir", c.resource, c.method, c.id, c.body);
    EXPECT_EQ(again.status, c.status) << again.body.dump();
    if (c.status == 200) {
      EXPECT_EQ(again.body, first.body);
    } else {
      // Comparing the whole body also shows that no `conflict` member is sent.
      EXPECT_EQ(again.body,
                Json({{"error", "Kunci perubahan sudah dipakai untuk perubahan lain."}}));
    }
  }
  // The refused cases aimed at both rows and at a new one, so both rows and the number of expenses
  // must be as they were.
  EXPECT_EQ(store.get("/expenses/" + std::to_string(id)).body, first.body["result"]);
  EXPECT_EQ(store.get("/expenses/" + std::to_string(other_id)).body, plastik.body["result"]);
  EXPECT_EQ(store.get("/expenses").body.size(), 2u);
}

TEST_F(OfflineMutations, RefusedChangesStoreNothing) {
  auto store = fresh_store();
  const std::string invalid = "Perubahan offline tidak valid.";
  struct Case {
    Json change;
    int status;
    std::string error;
  };
  // Valid as it stands, even without organization_id and `before`: the last post of it must
  // succeed. Each bad case is therefore refused for the one member it replaces.
  Json good = {
      {"key", "k"}, {"resource", "expenses"}, {"method", "POST"}, {"body", {{"amount", 1}}}};
  // Works on a copy, so `good` stays intact for later. A member that `good` lacks, such as
  // `before`, is added.
  auto with = [&](const std::string& member, const Json& value) {
    Json changed = good;
    changed[member] = value;
    return changed;
  };
  const std::vector<Case> cases = {
      {with("key", ""), 400, invalid},
      {with("key", 7), 400, invalid},
      {with("resource", "transactions"), 400, invalid},
      {with("method", "PUT"), 400, invalid},
      {with("body", "teks"), 400, invalid},
      {with("before", Json::array()), 400, invalid},
      {with("method", "PATCH"), 400, invalid},  // no id
      {with("organization_id", "00000000-0000-0000-0000-000000000000"), 400,
       "Perubahan ini milik toko lain."},
      {with("body", {{"amount", -1}}), 400, "Nilai harga, biaya, atau diskon tidak valid."},
      {with("body", {{"amount", 100000000}}), 400, "Nilai harga, biaya, atau diskon tidak valid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change.dump());
    // Posted directly and not through send, which would fill in organization_id and `before` by
    // itself.
    auto answer = store.post("/offline/mutations", c.change);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body["error"], c.error);
  }
  EXPECT_EQ(store.get("/expenses").body, Json::array());
  // A key whose change was refused stays free.
  EXPECT_EQ(store.post("/offline/mutations", good).status, 200);

  // One of the two pieces is sold, so `before` with stock 1 is up to date. The delete is then
  // refused because of the sale and not because of stale values.
  auto product = store.product({{"name", "Teh"}, {"price", 3000}, {"cogs", 1000}, {"stock", 2}});
  auto sold =
      store.post("/transactions", {{"items", {{{"product_id", product}, {"quantity", 1}}}}});
  ASSERT_EQ(sold.status, 201);
  auto in_use = send(store, "hapus-teh", "products", "DELETE", product, Json::object(),
                     {{"name", "Teh"}, {"stock", 1}});
  EXPECT_EQ(in_use.status, 409);
  EXPECT_EQ(store.stock(product), 1);
  // The same key again gives the same refusal: a refused delete is not remembered as done.
  EXPECT_EQ(send(store, "hapus-teh", "products", "DELETE", product, Json::object(),
                 {{"name", "Teh"}, {"stock", 1}})
                .status,
            409);
  // A cashier may send offline changes too. The key is a new one because "k" now belongs to the
  // change accepted above.
  EXPECT_EQ(store.member("user").post("/offline/mutations", with("key", "kasir")).status, 200);
  // The same body and token that succeeded through the store's client get 400 from the bare one,
  // so the request needs what StoreClient adds to it.
  EXPECT_EQ(service->api()
                .Post("/offline/mutations", bearer(store.token()), good.dump(), "application/json")
                ->status,
            400);
}

}  // namespace
}  // namespace tavelo::testing
