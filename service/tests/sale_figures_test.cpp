// The all-time summary, read from the figures the database keeps with every write, against
// literal expected documents: sales on both sides of local midnight in several time zones, a
// voided sale, a correction that moves a sale to another day and product, and a second store
// whose sales must stay out.

#include <gtest/gtest.h>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

// Makes sales at chosen instants in one store, voids one, corrects another, then compares the
// whole /summary document with hand-counted figures at four UTC offsets. The ids that sell returns
// lead to the void and the correction. All writes come before the first summary is read, so the
// cases see the same data and differ just in how chart_data splits it into days. A second store
// sells at the same instant as the first, and that sale may appear in its own summary alone.
class SaleFigures : public StoreSuite<SaleFigures> {
 public:
  static constexpr const char* kHint = "angka";

 protected:
  static std::int64_t sell(const StoreClient& store, const std::string& at, const Json& lines) {
    // The counter lives on between calls, so each sale gets a key of its own; a reused key would
    // be taken for a repeat of an earlier sale.
    static int n = 0;
    auto made = store.post("/transactions", {{"items", lines},
                                             {"payment_method", "cash"},
                                             {"idempotency_key", "angka-" + std::to_string(++n)},
                                             {"created_at", at}});
    // A fatal ASSERT cannot be used in a function that returns a value, so a refused sale is
    // reported here and the test goes on.
    EXPECT_EQ(made.status, 201) << made.body.dump();
    return made.body.value("id", std::int64_t{0});
  }
  static Json line(std::int64_t product, int quantity) {
    return {{"product_id", product}, {"quantity", quantity}};
  }
};

TEST_F(SaleFigures, AllTimeSummaryMatchesLiteralDocumentsInEveryTimeZone) {
  auto store = fresh_store();
  auto other = fresh_store();
  auto kopi = store.product({{"name", "Kopi"}, {"price", 1000}, {"cogs", 400}, {"stock", 100}});
  auto teh = store.product({{"name", "Teh"}, {"price", 2500}, {"cogs", 1000}, {"stock", 100}});
  auto roti = store.product({{"name", "Roti"}, {"price", 1250.5}, {"cogs", 500}, {"stock", 100}});
  auto lain = other.product({{"name", "Lain"}, {"price", 5000}, {"cogs", 1}, {"stock", 100}});

  sell(store, "2026-03-01T16:59:59.000Z", Json::array({line(kopi, 2)}));
  sell(store, "2026-03-01T17:00:00.000Z", Json::array({line(teh, 1)}));
  sell(store, "2026-03-02T04:59:59.000Z", Json::array({line(roti, 2)}));
  sell(store, "2026-03-02T05:00:00.000Z", Json::array({line(kopi, 1), line(teh, 1)}));
  auto voided = sell(store, "2026-03-02T10:00:00.000Z", Json::array({line(teh, 4)}));
  // The correction below swaps these 3 kopi for 1 roti and moves the sale past UTC midnight, so
  // neither its old pieces nor its old day may linger in the figures.
  auto corrected = sell(store, "2026-03-03T23:30:00.000Z", Json::array({line(kopi, 3)}));
  sell(other, "2026-03-01T16:59:59.000Z", Json::array({line(lain, 1)}));
  ASSERT_EQ(
      store.post("/transactions/" + std::to_string(voided) + "/void", {{"reason", "salah input"}})
          .status,
      200);
  auto moved = store.patch(
      "/transactions/" + std::to_string(corrected),
      {{"items", Json::array({line(roti, 1)})}, {"created_at", "2026-03-04T00:15:00.000Z"}});
  ASSERT_EQ(moved.status, 200) << moved.body.dump();
  ASSERT_EQ(store.post("/expenses", {{"amount", 700}, {"date", "2026-03-02T16:30:00.000Z"}}).status,
            201);

  // Ranked by revenue, not pieces: teh leads with 2 x 2500 = 5000 though it sold the fewest. The 4
  // voided teh are left out, and roti's third piece comes from the correction.
  const Json products = {
      {{"product_id", teh}, {"product_name", "Teh"}, {"quantity_sold", 2}, {"total_revenue", 5000}},
      {{"product_id", roti},
       {"product_name", "Roti"},
       {"quantity_sold", 3},
       {"total_revenue", 3751.5}},
      {{"product_id", kopi},
       {"product_name", "Kopi"},
       {"quantity_sold", 3},
       {"total_revenue", 3000}},
  };
  const Json underperforming = {products[2], products[1], products[0]};
  auto day = [](const char* date, double revenue, double profit, double expenses) {
    return Json{{"date", date}, {"revenue", revenue}, {"profit", profit}, {"expenses", expenses}};
  };
  struct Case {
    int offset;
    Json chart;
  };
  // Offsets are minutes east of UTC. At 420 the sale of 16:59:59Z falls at 23:59:59 on 1 March and
  // the one a second later opens 2 March; at -300 the same happens between 04:59:59Z and
  // 05:00:00Z. Days without sales or expenses have no entry.
  const std::vector<Case> cases = {
      {0,
       {day("2026-03-01", 4500, 2700, 0), day("2026-03-02", 6001, 3601, 700),
        day("2026-03-04", 1250.5, 751, 0)}},
      {420,
       {day("2026-03-01", 2000, 1200, 0), day("2026-03-02", 8501, 5101, 700),
        day("2026-03-04", 1250.5, 751, 0)}},
      {-300,
       {day("2026-03-01", 7001, 4201, 0), day("2026-03-02", 3500, 2100, 700),
        day("2026-03-03", 1250.5, 751, 0)}},
      {330,  // half-hour zone
       {day("2026-03-01", 4500, 2700, 0), day("2026-03-02", 6001, 3601, 700),
        day("2026-03-04", 1250.5, 751, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("utc_offset " + std::to_string(c.offset));
    auto doc = store.get("/summary?utc_offset=" + std::to_string(c.offset));
    ASSERT_EQ(doc.status, 200) << doc.body.dump();
    // Profits are shown in whole units: the five sales give 7051.5, shown as 7052, and the
    // corrected sale's 750.5 becomes 751. Revenue and average keep their fraction: 11751.5 / 5 =
    // 2350.3.
    const Json expected = {
        {"total_revenue", 11751.5},   {"total_transactions", 5},
        {"total_profit", 7052},       {"average_transaction", 2350.3},
        {"total_expenses", 700},      {"chart_data", c.chart},
        {"top_5_products", products}, {"underperforming_products", underperforming}};
    EXPECT_EQ(doc.body, expected);
  }

  auto others = other.get("/summary?utc_offset=420");
  ASSERT_EQ(others.status, 200);
  EXPECT_EQ(others.body["total_transactions"], 1);
  EXPECT_EQ(others.body["chart_data"], Json::array({day("2026-03-01", 5000, 4999, 0)}));
}

}  // namespace
}  // namespace tavelo::testing
