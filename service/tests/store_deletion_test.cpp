// Deleting a store that has a history: every row of it goes, and nothing of its neighbour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class StoreDeletion : public StoreSuite<StoreDeletion> {
 public:
  static constexpr const char* kHint = "hapus";

 protected:
  // The fixed time puts all sales into the same hour, so they meet in the same hourly figures.
  // Each sale needs its own key, or it could pass for a repeat of an earlier one.
  static Json sale(const Json& items, const std::string& key) {
    return {{"items", items},
            {"payment_method", "cash"},
            {"created_at", "2026-05-04T09:15:00.000Z"},
            {"idempotency_key", key}};
  }

  // How many rows `where` picks from `table`, as the service's own database holds them.
  static std::int64_t rows_in(const std::string& table, const std::string& where,
                              const db::Params& params) {
    // Counts in the database itself rather than through the API, where rows left behind by a
    // deleted store might not show. `table` and `where` become part of the SQL text, so values
    // belong in `params`.
    auto db = service->open_database();
    auto counted = db::transact(*db, db::Access::read, [&](db::Connection& c) {
      return c.query("SELECT COUNT(*) AS n FROM " + table + " WHERE " + where, params);
    });
    EXPECT_TRUE(counted) << table << ": " << counted.error();
    // -1 matches none of the expected counts, so a failed query cannot pass for an empty table.
    return counted ? counted->front().integer("n") : -1;
  }
};

// Several sales of one product in one hour change the same figure rows more than once, and a
// voided one counts in some figures only: the history that made a deletion fail.
TEST_F(StoreDeletion, AStoreWithAHistoryLeavesNoRowOfItBehind) {
  auto store = fresh_store();
  auto neighbour = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"cogs", 400}, {"stock", 50}});
  auto kaos =
      store.product({{"name", "Kaos"},
                     {"price", 50000},
                     {"stock", 0},
                     {"variations", {{{"name", "Merah"}, {"price", 45000}, {"stock", 5}}}}});
  // The service assigns the variation's id, so it is read back for use in the second cart.
  auto merah = store.get("/products/" + std::to_string(kaos)).body["variations"][0]["id"];
  auto teh = neighbour.product({{"name", "Teh"}, {"price", 3000}, {"stock", 5}});
  ASSERT_EQ(store
                .post("/discounts", {{"name", "Diskon Kopi"},
                                     {"code", "KOPI10"},
                                     {"type", "individual_item"},
                                     {"percentage", 10},
                                     {"product_id", kopi}})
                .status,
            201);
  ASSERT_EQ(store.post("/expenses", {{"amount", 20000}, {"description", "Listrik"}}).status, 201);

  std::vector<std::int64_t> sales;
  // Kopi is in all three carts, 2 + 1 + 3 = 6 of its 50, so its figures are changed repeatedly;
  // the second cart also sells a variation.
  const std::vector<Json> carts = {
      {{{"product_id", kopi}, {"quantity", 2}}},
      {{{"product_id", kopi}, {"quantity", 1}},
       {{"product_id", kaos}, {"product_variation_id", merah}, {"quantity", 1}}},
      {{{"product_id", kopi}, {"quantity", 3}}},
  };
  for (std::size_t i = 0; i < carts.size(); ++i) {
    auto made = store.post("/transactions", sale(carts[i], "hapus-" + std::to_string(i)));
    ASSERT_EQ(made.status, 201) << made.body.dump();
    sales.push_back(made.body["id"].get<std::int64_t>());
  }
  // Voids the last sale, the one of three Kopi, and leaves the other two standing.
  ASSERT_EQ(store
                .post("/transactions/" + std::to_string(sales.back()) + "/void",
                      {{"reason", "salah input"}})
                .status,
            200);
  // Made before the deletion and at the same hour, so a deletion that reached too far would show
  // in the neighbour's figures.
  ASSERT_EQ(
      neighbour.post("/transactions", sale({{{"product_id", teh}, {"quantity", 1}}}, "tetangga"))
          .status,
      201);

  auto gone = store.del("/organizations/" + store.organization_id());
  ASSERT_EQ(gone.status, 200) << gone.body.dump();

  const std::string id = store.organization_id();
  // transaction_items is searched by the sale ids noted earlier. Looking them up through
  // transactions would find nothing once those rows are gone, and leftover items would go unseen.
  const std::string sale_ids =
      std::to_string(sales[0]) + ", " + std::to_string(sales[1]) + ", " + std::to_string(sales[2]);
  struct Place {
    std::string table;
    std::string where;
    db::Params params;
  };
  // Tables are listed with the column that ties them to the store; product_variations is reached
  // through the ids of the two products, for the same reason as the sale items.
  const std::vector<Place> places = {
      {"organizations", "id = ?", {id}},
      {"members", "organization_id = ?", {id}},
      {"products", "organization_id = ?", {id}},
      {"product_variations", "product_id IN (?, ?)", {kopi, kaos}},
      {"discounts", "organization_id = ?", {id}},
      {"expenses", "organization_id = ?", {id}},
      {"transactions", "organization_id = ?", {id}},
      {"transaction_items", "transaction_id IN (" + sale_ids + ")", {}},
      {"transaction_number_endings", "organization_id = ?", {id}},
      {"stock_movements", "organization_id = ?", {id}},
      {"store_sale_figures", "organization_id = ?", {id}},
      {"store_sale_hours", "organization_id = ?", {id}},
      {"store_product_sales", "organization_id = ?", {id}},
      {"store_number_figures", "organization_id = ?", {id}},
  };
  for (const auto& place : places) {
    // EXPECT lets the loop go on, so one run names every table that still holds rows.
    EXPECT_EQ(rows_in(place.table, place.where, place.params), 0) << place.table;
  }

  // The neighbour's sale and the figures kept of it stay whole.
  const db::Params next_door{neighbour.organization_id()};
  // Exactly one row each: the neighbour made one sale of one Teh.
  EXPECT_EQ(rows_in("transactions", "organization_id = ?", next_door), 1);
  EXPECT_EQ(rows_in("store_sale_figures", "organization_id = ? AND counted = 1", next_door), 1);
  EXPECT_EQ(rows_in("store_product_sales", "organization_id = ? AND quantity = 1", next_door), 1);
  // 5 in stock less the 1 sold; the deletion must not put it back.
  EXPECT_EQ(neighbour.stock(teh), 4);
}

}  // namespace
}  // namespace tavelo::testing
