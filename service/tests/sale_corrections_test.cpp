// Corrections and voids of stored sales against the real service: the history a later reader
// sees, refusals that leave everything as it was, sequences whose stock and figures are checked
// against a recomputation from the stored sales, and corrections of one sale sent at once.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

// Adds two helpers to the suite: items() builds the lines of a cart and sell() stores a sale and
// returns its path, which the tests then correct with PATCH or void by posting to that path plus
// "/void".
class SaleCorrections : public StoreSuite<SaleCorrections> {
 public:
  static constexpr const char* kHint = "koreksi";

 protected:
  // Turns {product id, pieces} pairs into the array that both a sale and a correction take as
  // "items". Quantities are not checked, so refused values such as 0 can be built with it too.
  static Json items(std::initializer_list<std::pair<std::int64_t, int>> lines) {
    Json out = Json::array();
    for (auto [product, quantity] : lines) {
      out.push_back({{"product_id", product}, {"quantity", quantity}});
    }
    return out;
  }
  static std::string sell(const StoreClient& store, const Json& lines) {
    // Shared by all tests of the process, so no two sales made here carry the same idempotency key
    // and count as a repeat of one another. It is a plain int: call sell() from one thread only.
    static int n = 0;
    auto made = store.post("/transactions", {{"items", lines},
                                             {"payment_method", "cash"},
                                             {"idempotency_key", "k-" + std::to_string(++n)}});
    // ASSERT_EQ can't be used in a function that returns a value. On a failed sale the failure is
    // recorded and the path ends in 0 when the answer has no id.
    EXPECT_EQ(made.status, 201) << made.body.dump();
    return "/transactions/" + std::to_string(made.body.value("id", std::int64_t{0}));
  }
};

TEST_F(SaleCorrections, HistoryKeepsAuthorTimeAndTheSaleBeforeAndAfter) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 5000}, {"cogs", 3000}, {"stock", 10}});
  auto teh = store.product({{"name", "Teh"}, {"price", 2000}, {"stock", 10}});
  auto path = sell(store, items({{kopi, 2}}));

  // A sale that was never corrected has revision 0 and an empty array as history, not null.
  auto fresh = store.get(path);
  EXPECT_EQ(fresh.body["revision"], 0);
  EXPECT_EQ(fresh.body["corrections"], Json::array());

  auto first = store.patch(
      path, {{"items", items({{kopi, 1}, {teh, 3}})}, {"discount_percent", 10}, {"revision", 0}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["revision"], 1);
  // Sends no revision and is applied all the same. It also sends no discount, and the 10 % of the
  // first correction is gone afterwards: a correction does not carry the old discount over.
  auto second = store.patch(path, {{"items", items({{teh, 1}})}, {"payment_method", "qris"}});
  ASSERT_EQ(second.status, 200) << second.body.dump();

  // Renaming a product later does not rewrite what the history says was sold.
  ASSERT_EQ(store.patch("/products/" + std::to_string(teh), {{"name", "Teh Tarik"}}).status, 200);

  auto detail = store.get(path);
  ASSERT_EQ(detail.status, 200);
  EXPECT_EQ(detail.body["revision"], 2);
  const auto& history = detail.body["corrections"];
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["before"]["total_amount"], 10000);
  // Compares complete items, so the null variation fields must be present and an additional key
  // would fail as well.
  EXPECT_EQ(history[0]["before"]["items"],
            Json::parse(R"([{"product_id":)" + std::to_string(kopi) +
                        R"(,"product_variation_id":null,"product_name":"Kopi",)"
                        R"("variation_name":null,"quantity":2,"price":5000}])"));
  EXPECT_EQ(history[0]["after"]["total_amount"], 9900);  // (5000 + 6000) less 10 %
  EXPECT_EQ(history[0]["after"]["discount"], "direct:10%");
  // The entries form a chain: what one correction left behind is exactly what the next one started
  // from.
  EXPECT_EQ(history[1]["before"], history[0]["after"]);
  // Read after the rename to "Teh Tarik", so the name must come from the history entry and not
  // from the product.
  EXPECT_EQ(history[1]["after"]["items"][0]["product_name"], "Teh");
  EXPECT_EQ(history[1]["after"]["payment_method"], "qris");
  EXPECT_EQ(history[1]["after"]["discount"], nullptr);
  for (const auto& entry : history) {
    EXPECT_TRUE(entry["corrected_by"].is_string());
    EXPECT_TRUE(entry["corrected_by_name"].is_string());
    EXPECT_TRUE(entry["corrected_at"].is_string());
  }
  // Compares the times as text, which orders them correctly only while both share one format.
  // Equal times are allowed because the corrections may follow very quickly.
  EXPECT_LE(history[0]["corrected_at"].get<std::string>(),
            history[1]["corrected_at"].get<std::string>());

  // A void is no correction: it leaves the history as it is.
  ASSERT_EQ(store.post(path + "/void", {{"reason", "pelanggan batal"}}).status, 200);
  EXPECT_EQ(store.get(path).body["corrections"].size(), 2u);
}

TEST_F(SaleCorrections, RefusalsLeaveStockSaleAndHistoryAsTheyWere) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 5000}, {"stock", 5}});
  auto path = sell(store, items({{kopi, 3}}));
  auto voided = sell(store, items({{kopi, 1}}));
  ASSERT_EQ(store.post(voided + "/void", {{"reason", "salah input"}}).status, 200);
  // Of 5 pieces, 3 are in the open sale; the fourth was sold and came back with the void, which
  // leaves 2.
  ASSERT_EQ(store.stock(kopi), 2);
  auto before = store.get(path).body;

  struct Case {
    std::string name;
    std::string path;
    Json body;
    int status;
    std::string error;
  };
  // A correction may use the free stock plus the sale's own pieces, here 2 + 3 = 5, so 6 is the
  // first quantity refused. The row with one known and one unknown product would lift stock from 2
  // to 4 if its valid line were applied before the refusal.
  const std::vector<Case> cases = {
      {"unknown product",
       path,
       {{"items", items({{kopi + 1000, 1}})}},
       400,
       "Produk tidak ditemukan."},
      {"unknown product beside a known one",
       path,
       {{"items", items({{kopi, 1}, {kopi + 1000, 1}})}},
       400,
       "Produk tidak ditemukan."},
      {"more than stock and own pieces",
       path,
       {{"items", items({{kopi, 6}})}},
       409,
       "Stok Kopi tidak cukup."},
      {"empty cart", path, {{"items", Json::array()}}, 400, "Keranjang masih kosong."},
      {"zero pieces", path, {{"items", items({{kopi, 0}})}}, 400, "Jumlah barang tidak valid."},
      {"unknown discount code",
       path,
       {{"items", items({{kopi, 1}})}, {"discount_code", "NOPE"}},
       400,
       "Kode diskon tidak valid."},
      {"stale revision",
       path,
       {{"items", items({{kopi, 1}})}, {"revision", 1}},
       409,
       "Transaksi ini baru saja diubah oleh admin lain. Tutup lalu buka lagi untuk melihat "
       "perubahan terbarunya."},
      {"negative revision",
       path,
       {{"items", items({{kopi, 1}})}, {"revision", -1}},
       400,
       "Versi transaksi tidak valid."},
      {"bad time",
       path,
       {{"items", items({{kopi, 1}})}, {"created_at", "kemarin"}},
       400,
       "Waktu transaksi tidak valid."},
      {"voided sale",
       voided,
       {{"items", items({{kopi, 1}})}},
       409,
       "Transaksi yang sudah dibatalkan tidak dapat diubah."},
      {"unknown sale",
       "/transactions/999999999",
       {{"items", items({{kopi, 1}})}},
       404,
       "Transaksi tidak ditemukan."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = store.patch(c.path, c.body);
    EXPECT_EQ(answer.status, c.status) << answer.body.dump();
    EXPECT_EQ(answer.body["error"], c.error);
    // Checked after every row, so a refusal that does change something is reported under its own
    // name. The body compared next includes revision and history.
    EXPECT_EQ(store.stock(kopi), 2);
    EXPECT_EQ(store.get(path).body, before);
  }
  // If the second void returned its piece again, stock would rise to 3.
  auto void_again = store.post(voided + "/void", {{"reason", "dua kali"}});
  EXPECT_EQ(void_again.status, 409);
  EXPECT_EQ(void_again.body["error"], "Transaksi sudah dibatalkan.");
  EXPECT_EQ(store.stock(kopi), 2);
}

// One step of a sequence: sell, correct or void, with the status the service must answer.
struct Step {
  enum Kind { sell, correct, void_sale } kind;
  // Counts accepted sales only, as a refused sell adds none to the list. Sell steps ignore it.
  int sale = 0;                            // index of the sale made by an earlier sell step
  std::vector<std::pair<int, int>> lines;  // (product index, pieces)
  // The default suits accepted corrections and voids; a sell step has to state 201 itself.
  int status = 200;
};

TEST_F(SaleCorrections, StockAndFiguresMatchTheStoredSalesAfterEverySequence) {
  // In the third sequence two sales of 4 leave 2 of 10. Raising the first to 7 needs 3 more and is
  // refused, 6 takes the last 2, and voiding the second returns 4, so 10 becomes possible. In the
  // fourth, 9 exceeds the 8 pieces that exist of product 1, while 8 fits because the sale's own
  // piece counts.
  const std::vector<std::pair<std::string, std::vector<Step>>> sequences = {
      {"sell, grow, shrink",
       {{Step::sell, 0, {{0, 2}}, 201},
        {Step::correct, 0, {{0, 5}}},
        {Step::correct, 0, {{0, 1}, {1, 2}}}}},
      {"swap products, then void",
       {{Step::sell, 0, {{0, 3}}, 201},
        {Step::correct, 0, {{1, 4}}},
        {Step::void_sale, 0, {}},
        {Step::correct, 0, {{1, 1}}, 409}}},
      {"two sales share the last pieces",
       {{Step::sell, 0, {{0, 4}}, 201},
        {Step::sell, 0, {{0, 4}}, 201},
        {Step::correct, 0, {{0, 7}}, 409},
        {Step::correct, 0, {{0, 6}}},
        {Step::void_sale, 1, {}},
        {Step::correct, 0, {{0, 10}}}}},
      {"a refused correction changes nothing",
       {{Step::sell, 0, {{0, 1}, {1, 1}}, 201},
        {Step::correct, 0, {{0, 1}, {1, 9}}, 409},
        {Step::correct, 0, {{1, 8}}}}},
  };
  const std::vector<std::pair<double, int>> catalogue = {{5000, 10}, {2500, 8}};  // price, stock

  for (const auto& [name, steps] : sequences) {
    SCOPED_TRACE(name);
    auto store = fresh_store();
    std::vector<std::int64_t> products;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      // Both products cost 1000 per piece, which lets the recomputation below subtract 1000 for
      // each piece without looking up the product.
      products.push_back(store.product({{"name", "Barang " + std::to_string(i)},
                                        {"price", catalogue[i].first},
                                        {"cogs", 1000},
                                        {"stock", catalogue[i].second}}));
    }
    std::vector<std::string> sales;
    for (std::size_t s = 0; s < steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      const auto& step = steps[s];
      Json lines = Json::array();
      for (auto [product, pieces] : step.lines) {
        lines.push_back({{"product_id", products[product]}, {"quantity", pieces}});
      }
      Answer answer;
      if (step.kind == Step::sell) {
        answer = store.post("/transactions",
                            {{"items", lines}, {"idempotency_key", name + std::to_string(s)}});
        if (answer.status == 201) {
          sales.push_back("/transactions/" + std::to_string(answer.body["id"].get<std::int64_t>()));
        }
      } else if (step.kind == Step::correct) {
        // at() throws when a step names a sale that was never made, instead of reading past the
        // end of the list.
        answer = store.patch(sales.at(step.sale), {{"items", lines}});
      } else {
        answer = store.post(sales.at(step.sale) + "/void", {{"reason", "urutan uji"}});
      }
      EXPECT_EQ(answer.status, step.status) << answer.body.dump();

      // Recompute from the stored sales: pieces still sold, totals and profit of live sales.
      std::map<std::int64_t, std::int64_t> sold;
      double amount = 0;
      double profit = 0;
      int live = 0;
      for (const auto& path : sales) {
        auto sale = store.get(path).body;
        // A voided sale has given its pieces back and no longer counts in the figures, so it adds
        // nothing to the expected values.
        if (!sale["voided_at"].is_null()) continue;
        double subtotal = 0;
        std::int64_t pieces = 0;
        for (const auto& item : sale["items"]) {
          sold[item["product_id"].get<std::int64_t>()] += item["quantity"].get<std::int64_t>();
          subtotal += item["price"].get<double>() * item["quantity"].get<double>();
          pieces += item["quantity"].get<std::int64_t>();
        }
        // Exact comparison of doubles works because prices and costs are whole numbers of modest
        // size. Two pieces at 5000 give a total of 10000 and a profit of 8000.
        EXPECT_EQ(sale["total_amount"].get<double>(), subtotal);
        EXPECT_EQ(sale["profit"].get<double>(), subtotal - 1000.0 * pieces);
        EXPECT_EQ(sale["item_count"], pieces);
        amount += subtotal;
        profit += subtotal - 1000.0 * pieces;
        ++live;
      }
      for (std::size_t i = 0; i < products.size(); ++i) {
        // A product that is in no live sale gets 0 from the map, so its full opening stock is
        // expected.
        EXPECT_EQ(store.stock(products[i]), catalogue[i].second - sold[products[i]])
            << "product " << i;
      }
      // The summary covers the store's sales, so each sequence needs its own store. It is compared
      // after each step, refused ones included.
      auto figures = store.get("/transactions/page").body["summary"];
      EXPECT_EQ(figures["total"], live);
      EXPECT_EQ(figures["totalAmount"].get<double>(), amount);
      EXPECT_EQ(figures["totalProfit"].get<double>(), profit);
    }
  }
}

TEST_F(SaleCorrections, CorrectionsOfOneSaleAtOnceApplyOneAfterAnother) {
  auto store = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 20}});
  auto path = sell(store, items({{kopi, 2}}));

  // Eight admins who all opened the sale at revision 0: exactly one correction wins.
  std::vector<Answer> answers(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] {
      answers[i] =
          store.patch(path, {{"items", items({{kopi, static_cast<int>(i) + 1}})}, {"revision", 0}});
    });
  }
  for (auto& t : threads) t.join();
  int won = 0;
  for (const auto& a : answers) {
    if (a.status == 200) {
      ++won;
    } else {
      EXPECT_EQ(a.status, 409) << a.body.dump();
      EXPECT_EQ(a.body["error"],
                "Transaksi ini baru saja diubah oleh admin lain. Tutup lalu buka lagi untuk "
                "melihat perubahan terbarunya.");
    }
  }
  EXPECT_EQ(won, 1);
  auto detail = store.get(path).body;
  EXPECT_EQ(detail["corrections"].size(), 1u);
  // Which thread wins is open, so the expected stock is derived from the stored sale and not from
  // a fixed quantity.
  EXPECT_EQ(store.stock(kopi), 20 - detail["item_count"].get<int>());

  // Without a revision every correction applies, each on top of the one before.
  threads.clear();
  // Incremented by eight threads at once, hence atomic.
  std::atomic<int> applied{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      // Quantities 3 to 10 all fit into the 20 pieces, so all eight corrections have to be
      // accepted in whatever order they arrive.
      if (store.patch(path, {{"items", items({{kopi, 3 + i}})}}).status == 200) ++applied;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(applied.load(), 8);
  detail = store.get(path).body;
  const auto& history = detail["corrections"];
  // One correction from the first round plus eight from this one.
  ASSERT_EQ(history.size(), 9u);
  for (std::size_t i = 1; i < history.size(); ++i) {
    // Two corrections that both started from the same state would break this chain, even if each
    // of them had answered 200.
    EXPECT_EQ(history[i]["before"], history[i - 1]["after"]) << "entry " << i;
  }
  EXPECT_EQ(history.back()["after"]["items"][0]["quantity"], detail["item_count"]);
  // A lost or doubled stock change in any of the nine corrections would show up here.
  EXPECT_EQ(store.stock(kopi), 20 - detail["item_count"].get<int>());
}

}  // namespace
}  // namespace tavelo::testing
