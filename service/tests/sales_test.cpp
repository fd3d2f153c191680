// Sales against the real service: idempotent repeats, parallel repeats, voids, corrections,
// roles and many parallel sales of the last pieces.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "one_sale_at_once.hpp"
#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

// Drives the sale endpoints of the running service and checks after each request what the answer
// says, what the stock is and often what the stock history holds. The helpers store_with and sale
// give a test its own store with one product and a one-line cash cart under a chosen idempotency
// key. Many tests run a table of cases against one store or one sale, where a case starts from the
// state the previous one left, so the order of those rows is part of the test. Expected amounts
// are literals worked out from the prices given to the products.
class Sales : public StoreSuite<Sales> {
 public:
  static constexpr const char* kHint = "penjualan";

 protected:
  // A new store with one product.
  static std::pair<StoreClient, std::int64_t> store_with(const Json& product) {
    // A store made for this call keeps stock counts and idempotency keys of one test from touching
    // another's.
    auto store = fresh_store();
    auto id = store.product(product);
    return {store, id};
  }
  static Json sale(std::int64_t product_id, int quantity, const std::string& key) {
    // The extra pair of braces makes items an array holding one object; without it the line itself
    // would be sent where a list is expected.
    return {{"items", {{{"product_id", product_id}, {"quantity", quantity}}}},
            {"payment_method", "cash"},
            {"idempotency_key", key}};
  }
};

TEST_F(Sales, RepeatedKeyAnswersTheStoredSaleOrRefusesAnotherCart) {
  // The first sale takes 2 of 10 pieces, so the stock must read 8 after every repeat below,
  // whether it is answered or refused.
  auto [store, kopi] =
      store_with({{"name", "Kopi"}, {"price", 1000}, {"cogs", 400}, {"stock", 10}});
  auto first = store.post("/transactions", sale(kopi, 2, "kunci-1"));
  ASSERT_EQ(first.status, 201) << first.body.dump();
  auto id = first.body["id"];

  Json same_with_float = sale(kopi, 2, "kunci-1");
  // The service must compare the quantity as a number: 2.0 and 2 are the same cart, though their
  // JSON text differs.
  same_with_float["items"][0]["quantity"] = 2.0;
  Json other_quantity = sale(kopi, 3, "kunci-1");
  Json other_method = sale(kopi, 2, "kunci-1");
  other_method["payment_method"] = "qris";
  Json other_time = sale(kopi, 2, "kunci-1");
  // The first request gave no time, so naming one under the same key counts as different content
  // and is refused.
  other_time["created_at"] = "2020-01-01T00:00:00.000Z";
  struct Case {
    std::string name;
    Json body;
    int status;
  };
  const std::vector<Case> cases = {
      {"same content", sale(kopi, 2, "kunci-1"), 200},
      {"same content, quantity written 2.0", same_with_float, 200},
      {"other quantity", other_quantity, 409},
      {"other payment method", other_method, 409},
      {"other time", other_time, 409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto again = store.post("/transactions", c.body);
    EXPECT_EQ(again.status, c.status) << again.body.dump();
    if (c.status == 200) {
      EXPECT_EQ(again.body["id"], id);
      // The repeat gets the full stored sale, not a short acknowledgement; just the status, 200
      // instead of 201, tells that nothing new was made.
      EXPECT_EQ(again.body, first.body);
    } else {
      EXPECT_EQ(again.body["error"], "ID checkout sudah dipakai untuk keranjang berbeda.");
    }
    EXPECT_EQ(store.stock(kopi), 8);
  }
  // The key belongs to its store: another store may use it.
  auto [other_store, teh] = store_with({{"name", "Teh"}, {"price", 500}, {"stock", 5}});
  EXPECT_EQ(other_store.post("/transactions", sale(teh, 1, "kunci-1")).status, 201);
}

// A repeat whose cart could no longer be sold (its first request took the last pieces) is
// still answered with the sale it made.
TEST_F(Sales, ARepeatAfterTheSaleTookTheLastPiecesAnswersThatSale) {
  // Exactly as many pieces as the first sale takes, so a stock check made before the key lookup
  // would refuse the honest repeat.
  auto [store, kopi] = store_with({{"name", "Kopi"}, {"price", 1000}, {"stock", 2}});
  auto first = store.post("/transactions", sale(kopi, 2, "habis"));
  ASSERT_EQ(first.status, 201) << first.body.dump();
  ASSERT_EQ(store.stock(kopi), 0);
  struct Case {
    std::string name;
    Json body;
    int status;
  };
  // The last two rows are both 409 for different reasons: one key belongs to another cart, the
  // other is new but finds no stock.
  const std::vector<Case> cases = {
      {"the same cart", sale(kopi, 2, "habis"), 200},
      {"another cart under the key", sale(kopi, 1, "habis"), 409},
      {"a new key", sale(kopi, 1, "baru"), 409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto again = store.post("/transactions", c.body);
    EXPECT_EQ(again.status, c.status) << again.body.dump();
    if (c.status == 200) EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(store.stock(kopi), 0);
  }
  // The status alone could also mean short stock, which is true here as well. The message shows
  // that the key conflict is what gets reported.
  EXPECT_EQ(store.post("/transactions", sale(kopi, 1, "habis")).body["error"],
            "ID checkout sudah dipakai untuk keranjang berbeda.");
}

TEST_F(Sales, ParallelRepeatsOfOneKeyMakeOneSale) {
  auto [store, kopi] = store_with({{"name", "Kopi"}, {"price", 1000}, {"stock", 10}});
  // All eight requests carry the same key and cart, so whichever is stored first decides the sale
  // and the others must be answered with it.
  expect_one_sale(sent_at_once(
      8, [&](std::size_t) { return store.post("/transactions", sale(kopi, 3, "sekali")); }));
  // One sale leaves 10 - 3 = 7. The stock would have covered a second one, leaving 4, so it is the
  // key and not a shortage that prevents it.
  EXPECT_EQ(store.stock(kopi), 7);
}

TEST_F(Sales, ManyParallelSalesNeverTakeStockBelowZero) {
  // Six threads try five sales of one piece each, 30 in all, for 12 pieces: 12 must succeed and 18
  // must be refused.
  const int initial = 12;
  auto [store, kopi] = store_with({{"name", "Kopi"}, {"price", 1000}, {"stock", initial}});
  std::atomic<int> sold{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs; by
    // reference, threads could build the same keys and turn sales into repeats.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        auto a =
            store.post("/transactions",
                       sale(kopi, 1, "paralel-" + std::to_string(t) + "-" + std::to_string(i)));
        if (a.status == 201) {
          ++sold;
        } else if (a.status == 409 && a.body["error"] == "Stok Kopi tidak cukup.") {
          ++refused;
        } else {
          // Anything but a sale or the plain shortage message lands here, such as a database
          // conflict let through to the client. The count must stay 0, so contention has to be
          // settled inside the service.
          ++other;
        }
      }
    });
  }
  // The threads use the counters and the store by reference, so they must have ended before the
  // totals are read and those variables go away.
  for (auto& t : threads) t.join();
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(sold.load(), initial);
  EXPECT_EQ(refused.load(), 30 - initial);
  EXPECT_EQ(store.stock(kopi), 0);
  // The limit is well above the 12 movements expected, so surplus movements would show up in the
  // size check instead of being cut off.
  auto movements =
      store.get("/inventory/movements?product_id=" + std::to_string(kopi) + "&limit=200");
  ASSERT_EQ(movements.status, 200);
  EXPECT_EQ(movements.body.size(), static_cast<std::size_t>(initial));
  for (const auto& m : movements.body) {
    EXPECT_EQ(m["kind"], "sale");
    // The final stock of 0 could hide a dip below zero on the way; the level recorded with each
    // movement rules that out.
    EXPECT_GE(m["stock_after"].get<int>(), 0);
  }
}

TEST_F(Sales, VoidRecordsReasonAndGivesStockBackOnce) {
  auto [store, kopi] = store_with({{"name", "Kopi"}, {"price", 1000}, {"stock", 5}});
  auto made = store.post("/transactions", sale(kopi, 3, "batal-1"));
  ASSERT_EQ(made.status, 201);
  auto path = "/transactions/" + std::to_string(made.body["id"].get<std::int64_t>());
  EXPECT_EQ(store.stock(kopi), 2);

  struct Case {
    std::string name;
    Json body;
    int status;
    std::string error;
    int stock;
  };
  // The rows act on one sale in this order: the refused ones must leave it open so that the valid
  // one can still void it. "rusk " has five characters but four once trimmed. The void returns 3
  // pieces, 2 + 3 = 5, and a second one must not raise that to 8.
  const std::vector<Case> cases = {
      {"four letters and a space",
       {{"reason", "rusk "}},
       400,
       "Alasan pembatalan minimal 5 karakter.",
       2},
      {"reason missing", Json::object(), 400, "Alasan pembatalan minimal 5 karakter.", 2},
      {"valid reason", {{"reason", "  barang rusak "}}, 200, "", 5},
      {"second void", {{"reason", "barang rusak"}}, 409, "Transaksi sudah dibatalkan.", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto voided = store.post(path + "/void", c.body);
    EXPECT_EQ(voided.status, c.status) << voided.body.dump();
    // An empty error marks the row that succeeds, whose answer has no message to compare.
    if (!c.error.empty()) {
      EXPECT_EQ(voided.body["error"], c.error);
    }
    EXPECT_EQ(store.stock(kopi), c.stock);
  }
  auto detail = store.get(path);
  // The reason was sent with spaces around it; the trimmed text is what is kept.
  EXPECT_EQ(detail.body["void_reason"], "barang rusak");
  EXPECT_TRUE(detail.body["voided_at"].is_string());
  // A voided sale cannot be corrected.
  auto corrected = store.patch(path, {{"items", {{{"product_id", kopi}, {"quantity", 1}}}}});
  EXPECT_EQ(corrected.status, 409);
  EXPECT_EQ(store.stock(kopi), 5);
  // The repeat of a voided sale's key still answers the stored (voided) sale.
  auto repeat = store.post("/transactions", sale(kopi, 3, "batal-1"));
  EXPECT_EQ(repeat.status, 200);
  EXPECT_TRUE(repeat.body["voided_at"].is_string());
  EXPECT_EQ(store.stock(kopi), 5);
}

TEST_F(Sales, CorrectionMovesStockByTheDifferenceAndPricesAgain) {
  // The bundle price applies per piece to full groups of three: 3 pieces cost 3 x 4000 = 12000,
  // and 5 cost 3 x 4000 + 2 x 5000 = 22000.
  auto [store, kopi] = store_with({{"name", "Kopi"},
                                   {"price", 5000},
                                   {"cogs", 3000},
                                   {"stock", 5},
                                   {"bundle_quantity", 3},
                                   {"bundle_price", 4000}});
  auto made = store.post("/transactions", sale(kopi, 3, "koreksi-1"));
  ASSERT_EQ(made.status, 201);
  EXPECT_EQ(made.body["total_amount"], 12000);
  auto path = "/transactions/" + std::to_string(made.body["id"].get<std::int64_t>());
  // Builds the items list anew for a quantity; a correction replaces the lines of the sale rather
  // than adding to them.
  auto items = [&](int quantity) { return Json{{{"product_id", kopi}, {"quantity", quantity}}}; };

  struct Case {
    std::string name;
    Json body;
    int status;
    int stock;
    double total;
    // Null when the sale has no discount, otherwise the label the service stores for it.
    Json discount;
  };
  // Stock 2 while the sale holds 3: up to 5 pieces are available to it.
  const std::vector<Case> cases = {
      {"more pieces than stock and own pieces together",
       {{"items", items(6)}},
       409,
       2,
       12000,
       nullptr},
      {"up to stock plus own pieces", {{"items", items(5)}}, 200, 0, 22000, nullptr},
      {"fewer pieces give stock back", {{"items", items(1)}}, 200, 4, 5000, nullptr},
      {"direct percent",
       {{"items", items(1)}, {"discount_percent", 12.5}},
       200,
       4,
       4375,
       "direct:12.5%"},
      {"no discount member removes the discount", {{"items", items(2)}}, 200, 3, 10000, nullptr},
      {"two discount kinds",
       {{"items", items(2)}, {"discount_percent", 5}, {"discount_amount", 5}},
       400,
       3,
       10000,
       nullptr},
  };
  // Each row corrects the sale as the row before left it. From 5 pieces down to 1 gives 4 back, so
  // stock goes from 0 to 4; from 1 to 2 takes one, leaving 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto corrected = store.patch(path, c.body);
    EXPECT_EQ(corrected.status, c.status) << corrected.body.dump();
    EXPECT_EQ(store.stock(kopi), c.stock);
    // Read back even after a refusal: a correction answered 409 or 400 must leave total, discount
    // and stock as they were.
    auto detail = store.get(path);
    EXPECT_EQ(detail.body["total_amount"].get<double>(), c.total);
    EXPECT_EQ(detail.body["discount"], c.discount);
  }
  // Quantity stays at 2, so this changes method and time without touching stock. The time is
  // converted to UTC, 09:30 at +07:00 being 02:30Z, and the profit is 2 x (5000 - 3000) = 4000.
  auto changed = store.patch(path, {{"items", items(2)},
                                    {"payment_method", "qris"},
                                    {"created_at", "2025-12-25T09:30:00+07:00"}});
  ASSERT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body["payment_method"], "qris");
  EXPECT_EQ(changed.body["created_at"], "2025-12-25T02:30:00.000Z");
  EXPECT_EQ(changed.body["profit"], 4000);

  auto movements = store.get("/inventory/movements?product_id=" + std::to_string(kopi));
  ASSERT_EQ(movements.status, 200);
  std::vector<std::string> kinds;
  for (const auto& m : movements.body) kinds.push_back(m["kind"]);
  // Only corrections that change a quantity move stock.
  EXPECT_EQ(kinds, (std::vector<std::string>{"correction", "correction", "correction", "sale"}));
}

TEST_F(Sales, CashiersSellWhileOnlyAdminsReadVoidOrCorrect) {
  auto [store, kopi] = store_with({{"name", "Kopi"}, {"price", 1000}, {"stock", 5}});
  // Belongs to the same store as the admin, so the refusals below come from the role and not from
  // the sale being another store's.
  auto cashier = store.member("user");
  auto made = cashier.post("/transactions", sale(kopi, 1, "kasir-1"));
  ASSERT_EQ(made.status, 201) << made.body.dump();
  auto path = "/transactions/" + std::to_string(made.body["id"].get<std::int64_t>());
  EXPECT_EQ(cashier.get(path).status, 403);
  EXPECT_EQ(cashier.post(path + "/void", {{"reason", "salah input"}}).status, 403);
  EXPECT_EQ(cashier.patch(path, {{"items", {{{"product_id", kopi}, {"quantity", 2}}}}}).status,
            403);
  // The admin reads the same path successfully, which shows that the 403 answers were not about a
  // wrong path. Stock 4 shows that the refused void and correction changed nothing.
  EXPECT_EQ(store.get(path).status, 200);
  EXPECT_EQ(store.stock(kopi), 4);
}

// A sale the device made offline is stored even when another till sold the last pieces
// meanwhile: priced from the service's data, stock lowered to 0 at most and the shortfall
// written in the stock history. Online sales still refuse short stock.
TEST_F(Sales, OfflineSaleBeyondStockIsRecordedWithItsShortfall) {
  struct Case {
    std::string name;
    int stock;
    int quantity;
    bool offline;
    int status;
    int stock_after;
    std::string reason;  // of the sale's movement; "{id}" is the sale's id
  };
  // The shortfall is the quantity less the stock: 5 - 2 = 3 in the first row. With enough stock an
  // offline sale gets the ordinary reason, and the last row repeats the first without the receipt
  // to show that it alone lifts the stock check.
  const std::vector<Case> cases = {
      {"offline, 5 of 2", 2, 5, true, 201, 0,
       "Penjualan offline #{id} melebihi stok sebanyak 3 (terjual 5, stok 2)"},
      {"offline, 1 of none", 0, 1, true, 201, 0,
       "Penjualan offline #{id} melebihi stok sebanyak 1 (terjual 1, stok 0)"},
      {"offline, within stock", 5, 2, true, 201, 3, "Penjualan #{id}"},
      {"online, 5 of 2", 2, 5, false, 409, 2, ""},
  };
  // What the device computed; the service prices from its own data instead.
  const Json receipt = {{"total_amount", 1},
                        {"profit", 1},
                        {"items", {{{"product_id", 0}, {"quantity", 1}, {"price", 1}}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [store, kopi] =
        store_with({{"name", "Kopi"}, {"price", 3000}, {"cogs", 1000}, {"stock", c.stock}});
    auto body = sale(kopi, c.quantity, "luring-" + c.name);
    // The presence of this member is what marks a sale as made offline; the rest of the body is
    // the same for both kinds.
    if (c.offline) body["offline_receipt"] = receipt;
    auto made = store.post("/transactions", body);
    ASSERT_EQ(made.status, c.status) << made.body.dump();
    EXPECT_EQ(store.stock(kopi), c.stock_after);
    auto history = store.get("/inventory/movements?product_id=" + std::to_string(kopi)).body;
    if (c.status != 201) {
      EXPECT_EQ(made.body["error"], "Stok Kopi tidak cukup.");
      // A refused sale must not leave a movement behind either.
      EXPECT_EQ(history, Json::array());
      continue;
    }
    auto id = std::to_string(made.body["id"].get<std::int64_t>());
    EXPECT_EQ(made.body["total_amount"], 3000 * c.quantity);
    EXPECT_EQ(made.body["profit"], 2000 * c.quantity);
    ASSERT_EQ(history.size(), 1u) << history.dump();
    // Copied because the case is const and the sale's id is known only now; the 4 below is the
    // length of "{id}".
    auto reason = c.reason;
    reason.replace(reason.find("{id}"), 4, id);
    EXPECT_EQ(history[0]["reason"], reason);
    EXPECT_EQ(history[0]["stock_before"], c.stock);
    EXPECT_EQ(history[0]["stock_after"], c.stock_after);
    // Sent again after a lost answer, it is the same sale and takes nothing more.
    auto again = store.post("/transactions", body);
    // Stock may be 0 by now, yet the repeat is not judged against it: the key is found and the
    // stored sale returned, with no second movement written.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["id"], made.body["id"]);
    EXPECT_EQ(store.get("/inventory/movements?product_id=" + std::to_string(kopi)).body.size(), 1u);
  }
}

TEST_F(Sales, OfflineSaleOfAVariationBeyondItsStockKeepsTheDevicesReceipt) {
  auto store = fresh_store();
  // Stock is held by the variations here, the product's own being 0. Merah has 1 piece for the 2
  // sold, while Biru has plenty, so one sale mixes a short line with a covered one.
  auto kaos = store.product({{"name", "Kaos"},
                             {"price", 50000},
                             {"stock", 0},
                             {"variations",
                              {{{"name", "Merah"}, {"price", 45000}, {"stock", 1}},
                               {{"name", "Biru"}, {"price", 40000}, {"stock", 9}}}}});
  auto variations = store.get("/products/" + std::to_string(kaos)).body["variations"];
  // Relies on the service listing variations in the order they were created: Merah first, then
  // Biru.
  auto merah = variations[0]["id"].get<std::int64_t>();
  auto biru = variations[1]["id"].get<std::int64_t>();
  Json receipt = {
      {"total_amount", 130000},
      {"profit", 130000},
      {"items",
       {{{"product_id", kaos}, {"product_variation_id", merah}, {"quantity", 2}, {"price", 45000}},
        {{"product_id", kaos},
         {"product_variation_id", biru},
         {"quantity", 1},
         {"price", 40000}}}}};
  Json body = {{"items",
                {{{"product_id", kaos}, {"product_variation_id", merah}, {"quantity", 2}},
                 {{"product_id", kaos}, {"product_variation_id", biru}, {"quantity", 1}}}},
               {"payment_method", "cash"},
               {"created_at", "2026-03-01T08:00:00.000Z"},
               {"idempotency_key", "luring-variasi"},
               {"offline_receipt", receipt}};
  auto made = store.post("/transactions", body);
  ASSERT_EQ(made.status, 201) << made.body.dump();
  EXPECT_EQ(made.body["total_amount"], 130000);
  // The short line stops at 0 instead of going to -1, and the other line is lowered as usual, 9 -
  // 1 = 8.
  EXPECT_EQ(store.stock(kaos, merah), 0);
  EXPECT_EQ(store.stock(kaos, biru), 8);

  auto db = service->open_database();
  // The stored receipt is read straight from the database, beside the service. The lambda names
  // its return type because it returns a string on one path and an error on the other.
  auto kept = db::transact(
      *db, db::Access::read, [&](db::Connection& c) -> std::expected<std::string, std::string> {
        auto rows = c.query("SELECT offline_receipt FROM transactions WHERE id = ?",
                            {made.body["id"].get<std::int64_t>()});
        if (!rows) return std::unexpected(rows.error());
        return rows->front().text("offline_receipt");
      });
  ASSERT_TRUE(kept) << kept.error();
  // Compared as parsed JSON, so member order and spacing in the stored text do not matter.
  EXPECT_EQ(Json::parse(*kept), receipt);
}

// The unfiltered transactions page reads figures the store keeps with every write; after each
// kind of write they must equal the hand-counted figures and the summed ones of a page with
// date bounds around everything.
TEST_F(Sales, PageFiguresFollowEverySaleVoidAndCorrection) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"cogs", 400}, {"stock", 100}});
  auto permen = store.product({{"name", "Permen"}, {"price", 0.1}, {"stock", 100}});
  // Sale ids in the order they were made; the later steps reach them by position, 0 for the 3
  // coffees, 1 for the sweets, 2 for the 2 coffees.
  std::vector<std::int64_t> ids;
  auto sell = [&](std::int64_t product, int quantity) {
    // Sent without an idempotency key, so every call makes a new sale.
    auto made = store.post("/transactions",
                           {{"items", {{{"product_id", product}, {"quantity", quantity}}}}});
    EXPECT_EQ(made.status, 201) << made.body.dump();
    // Adds an entry even for a refused sale, so that the positions used by later steps do not
    // shift.
    ids.push_back(made.body.value("id", std::int64_t{0}));
  };
  auto path = [&](std::size_t n) { return "/transactions/" + std::to_string(ids.at(n)); };
  struct Step {
    std::string name;
    std::function<void()> act;
    int listed;  // every sale, voided ones too
    Json summary;
  };
  // Steps build on one another and must run in this order. total in the summary counts sales that
  // are not voided, unlike listed. Averages are rounded to whole units: 5000.3 / 3 = 1666.77 gives
  // 1667. The price of 0.1 has no exact binary form, so kept sums that drift would show up against
  // the literals.
  const std::vector<Step> steps = {
      {"no sales",
       [] {},
       0,
       {{"total", 0}, {"totalAmount", 0}, {"totalProfit", 0}, {"average", 0}}},
      {"3 coffees",
       [&] { sell(kopi, 3); },
       1,
       {{"total", 1}, {"totalAmount", 3000}, {"totalProfit", 1800}, {"average", 3000}}},
      {"3 sweets of 0.1",
       [&] { sell(permen, 3); },
       2,
       {{"total", 2}, {"totalAmount", 3000.3}, {"totalProfit", 1800}, {"average", 1500}}},
      {"2 coffees",
       [&] { sell(kopi, 2); },
       3,
       {{"total", 3}, {"totalAmount", 5000.3}, {"totalProfit", 3000}, {"average", 1667}}},
      {"first sale voided",
       [&] {
         // Takes 3000 and a profit of 1800 out of the figures, leaving 2000.3 and 1200, while the
         // sale stays in the list.
         EXPECT_EQ(store.post(path(0) + "/void", {{"reason", "salah input"}}).status, 200);
       },
       3,
       {{"total", 2}, {"totalAmount", 2000.3}, {"totalProfit", 1200}, {"average", 1000}}},
      {"last sale corrected to 5 coffees at 10% off",
       [&] {
         // The old share of 2000 must be taken out and the new one put in: 5 x 1000 less 10% is
         // 4500, with a profit of 4500 - 5 x 400 = 2500.
         EXPECT_EQ(store
                       .patch(path(2), {{"items", {{{"product_id", kopi}, {"quantity", 5}}}},
                                        {"discount_percent", 10}})
                       .status,
                   200);
       },
       3,
       {{"total", 2}, {"totalAmount", 4500.3}, {"totalProfit", 2500}, {"average", 2250}}},
      {"sweets voided",
       [&] {
         // Removing the 0.3 again must give exactly 4500, with no trace left of the fraction.
         EXPECT_EQ(store.post(path(1) + "/void", {{"reason", "salah input"}}).status, 200);
       },
       3,
       {{"total", 1}, {"totalAmount", 4500}, {"totalProfit", 2500}, {"average", 4500}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    auto all = store.get("/transactions/page");
    // The bounds take in every sale of the test, so this page must agree with the unbounded one
    // although its figures are obtained another way.
    auto bounded = store.get("/transactions/page?start_date=2000-01-01&end_date=2100-12-31");
    ASSERT_EQ(all.status, 200) << all.body.dump();
    ASSERT_EQ(bounded.status, 200) << bounded.body.dump();
    EXPECT_EQ(all.body["total"], step.listed);
    EXPECT_EQ(all.body["summary"], step.summary);
    EXPECT_EQ(bounded.body["total"], step.listed);
    EXPECT_EQ(bounded.body["summary"], step.summary);
  }
}

TEST_F(Sales, SaleKeepsGivenTimeNamesAndOfflineReceipt) {
  auto store = owner->another_store("Toko variasi");
  auto kaos = store.product(
      {{"name", "Kaos"},
       {"price", 50000},
       {"stock", 0},
       {"variations",
        {{{"name", "Merah"}, {"description", "Ukuran M"}, {"price", 45000}, {"stock", 4}}}}});
  auto variation = store.get("/products/" + std::to_string(kaos)).body["variations"][0]["id"];
  // The time is sent without milliseconds and comes back with them, the one form in which times
  // are answered.
  Json body = {
      {"items", {{{"product_id", kaos}, {"product_variation_id", variation}, {"quantity", 2}}}},
      {"payment_method", "transfer_bank"},
      {"created_at", "2025-12-25T02:30:00Z"},
      {"idempotency_key", "luring-1"},
      {"offline_receipt", {{"total_amount", 90000}, {"profit", 90000}, {"items", Json::array()}}}};
  auto made = store.post("/transactions", body);
  ASSERT_EQ(made.status, 201) << made.body.dump();
  EXPECT_EQ(made.body["created_at"], "2025-12-25T02:30:00.000Z");
  EXPECT_EQ(made.body["total_amount"], 90000);
  // Counts pieces, not lines: the sale has one line of 2 pieces.
  EXPECT_EQ(made.body["item_count"], 2);
  // The line carries the product's and the variation's names itself, and its price is the
  // variation's 45000, not the product's 50000.
  const auto& item = made.body["items"][0];
  EXPECT_EQ(item["product_name"], "Kaos");
  EXPECT_EQ(item["variation_name"], "Merah");
  EXPECT_EQ(item["variation_description"], "Ukuran M");
  EXPECT_EQ(item["price"], 45000);
  EXPECT_EQ(store.stock(kaos, variation), 2);
}

// The answer to a new sale is made from what was written, not read back: it must be what the
// store answers for that sale afterwards, whatever the sale holds.
TEST_F(Sales, ANewSaleIsAnsweredAsTheStoreKeepsIt) {
  auto store = fresh_store();
  // Price and cost have fractions, so a total rounded in the answer but not in the store, or the
  // other way round, would show.
  auto teh = store.product({{"name", "Teh"}, {"price", 3333.5}, {"cogs", 1111.25}, {"stock", 50}});
  auto kaos = store.product(
      {{"name", "Kaos"},
       {"price", 50000},
       {"stock", 0},
       {"variations",
        {{{"name", "Merah"}, {"description", "Ukuran M"}, {"price", 45000}, {"stock", 5}},
         {{"name", "Biru"},
          {"price", 40000},
          {"bundle_quantity", 2},
          {"bundle_price", 70000},
          {"stock", 5}}}}});
  auto variations = store.get("/products/" + std::to_string(kaos)).body["variations"];
  // Has to exist before the second case, which sells with this code; an ASSERT stops here rather
  // than letting that case fail for a less obvious reason.
  ASSERT_EQ(store
                .post("/discounts", {{"name", "Promo teh"},
                                     {"code", "TEH10"},
                                     {"type", "individual_item"},
                                     {"percentage", 10},
                                     {"product_id", teh}})
                .status,
            201);
  // Each case fills different members: no key at all; several lines with variations and a code; a
  // time with an offset, which the answer must give in its stored form, plus a receipt.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"one product, no key",
       {{"items", {{{"product_id", teh}, {"quantity", 3}}}}, {"payment_method", "cash"}}},
      {"variations, a bundle and a discount code",
       {{"items",
         {{{"product_id", kaos}, {"product_variation_id", variations[0]["id"]}, {"quantity", 1}},
          {{"product_id", kaos}, {"product_variation_id", variations[1]["id"]}, {"quantity", 3}},
          {{"product_id", teh}, {"quantity", 2}}}},
        {"discount_code", "TEH10"},
        {"payment_method", "qris"},
        {"idempotency_key", "jawab-1"}}},
      {"made offline, at its own time",
       {{"items", {{{"product_id", teh}, {"quantity", 1}}}},
        {"created_at", "2026-02-03T04:05:06+07:00"},
        {"idempotency_key", "jawab-2"},
        {"offline_receipt", {{"total_amount", 3333.5}, {"items", Json::array()}}}}},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    auto made = store.post("/transactions", body);
    ASSERT_EQ(made.status, 201) << made.body.dump();
    auto kept = store.get("/transactions/" + std::to_string(made.body["id"].get<std::int64_t>()));
    ASSERT_EQ(kept.status, 200) << kept.body.dump();
    // The single-sale answer adds the sale's correction history.
    EXPECT_EQ(kept.body["corrections"], Json::array());
    EXPECT_EQ(kept.body["revision"], 0);
    // These two members belong to the single-sale answer, so they are removed once checked; the
    // rest can then be compared as whole documents, where a missing or surplus member fails too.
    kept.body.erase("corrections");
    kept.body.erase("revision");
    EXPECT_EQ(made.body, kept.body);
    // Two answers that both lacked their lines would also be equal; this makes sure there were
    // lines to compare.
    EXPECT_GT(made.body["items"].size(), 0u);
  }
}

}  // namespace
}  // namespace tavelo::testing
