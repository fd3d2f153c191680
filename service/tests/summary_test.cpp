// The summary document against figures computed from the sales and expenses the test sent, for
// pseudo-random (fixed seed) sales, voids and expenses spread over days and for clients in
// several time zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

using namespace std::chrono;

// Keeps books of its own beside the service and compares the two. The main test posts sales, voids
// and expenses to a fresh store and notes each one as a SentSale or SentExpense; expected_for
// turns those notes into figures for one Period, and expect_document holds the service's answer
// against them. The notes carry UTC instants, and a record's day is worked out only once a
// period's offset is known, so one set of records serves all the periods. A second test expects
// unusable offsets to be refused.
class Summary : public StoreSuite<Summary> {
 public:
  static constexpr const char* kHint = "ringkasan";
};

// Fields that are missing stay 0, so a bare date reads as midnight UTC. The scan ends after the
// seconds, leaving the fraction and the Z unread.
sys_seconds parse_utc(const std::string& iso) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

std::string calendar_date(sys_days day) {
  year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

std::string iso_time(sys_seconds when) {
  auto day = floor<days>(when);
  hh_mm_ss clock(when - day);
  char text[32];
  std::snprintf(text, sizeof text, "%sT%02lld:%02lld:%02lld.000Z", calendar_date(day).c_str(),
                static_cast<long long>(clock.hours().count()),
                static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  return text;
}

// The calendar day of `iso` for a client `offset` minutes east of UTC.
std::string local_day(const std::string& iso, int offset) {
  // 20:00 UTC on 2026-02-20 at offset 420 is 03:00 on 2026-02-21, and 02:00 UTC at offset -300 is
  // 21:00 on 2026-02-19.
  return calendar_date(floor<days>(parse_utc(iso) + minutes(offset)));
}

struct Expected {
  std::int64_t sales = 0;
  double revenue = 0, profit = 0, expenses = 0;
  std::map<std::string, std::array<double, 3>> days;                 // revenue, profit, expenses
  std::map<std::int64_t, std::pair<double, std::int64_t>> products;  // revenue, quantity
};

struct Period {
  std::string first, last;  // empty for all time
  int offset = 0;
  [[nodiscard]] bool holds(const std::string& day) const {
    // Comparing text gives date order because year, month and day are zero-padded; both ends
    // count. Only `first` is tested for emptiness, so the two must be set or left empty together.
    return first.empty() || (day >= first && day <= last);
  }
  [[nodiscard]] std::string query() const {
    std::string q = "/summary?utc_offset=" + std::to_string(offset);
    if (!first.empty()) q += "&start_date=" + first + "&end_date=" + last;
    return q;
  }
};

// What the test sent: list prices without bundles, so a line's price per piece is the list
// price, a sale's total is the sum of its lines (0 under a 100% discount) and its profit is that
// total less the cost of goods.
struct SentLine {
  std::int64_t product_id = 0;
  std::int64_t quantity = 0;
  double price = 0, cogs = 0;
};

struct SentSale {
  std::string created_at;
  std::vector<SentLine> lines;
  bool free = false;  // sold with a 100% discount
  bool voided = false;
};

struct SentExpense {
  std::string date;
  double amount = 0;
};

Expected expected_for(const std::vector<SentSale>& sales, const std::vector<SentExpense>& expenses,
                      const Period& period) {
  Expected e;
  for (const auto& sale : sales) {
    if (sale.voided) continue;
    auto day = local_day(sale.created_at, period.offset);
    if (!period.holds(day)) continue;
    double full = 0, cost = 0;
    for (const auto& line : sale.lines) {
      full += line.price * static_cast<double>(line.quantity);
      cost += line.cogs * static_cast<double>(line.quantity);
      auto& product = e.products[line.product_id];
      product.first += line.price * static_cast<double>(line.quantity);
      product.second += line.quantity;
    }
    // A free sale of two pieces at 1250 with cost 400 adds 0 to revenue and -800 to profit, yet
    // its product still gains 2500 and two pieces, since the product figures above use list
    // prices.
    double amount = sale.free ? 0 : full;
    ++e.sales;
    e.revenue += amount;
    e.profit += amount - cost;
    // A new key starts at three zeros, so a day with just a free sale or just an expense still
    // gets a row, while a day without records gets none.
    e.days[day][0] += amount;
    e.days[day][1] += amount - cost;
  }
  for (const auto& expense : expenses) {
    auto day = local_day(expense.date, period.offset);
    if (!period.holds(day)) continue;
    e.expenses += expense.amount;
    e.days[day][2] += expense.amount;
  }
  return e;
}

void expect_document(const Json& doc, const Expected& e) {
  // Half of 0.01, which leaves room for floating-point sums and for a figure rounded to two
  // decimals.
  constexpr double kCent = 0.005;
  EXPECT_EQ(doc["total_transactions"], e.sales);
  EXPECT_NEAR(doc["total_revenue"].get<double>(), e.revenue, kCent);
  EXPECT_NEAR(doc["total_profit"].get<double>(), e.profit, kCent);
  EXPECT_NEAR(doc["total_expenses"].get<double>(), e.expenses, kCent);
  EXPECT_NEAR(doc["average_transaction"].get<double>(), e.sales ? e.revenue / e.sales : 0, kCent);
  // A different count ends this check, because the loop below indexes the service's array by the
  // expected days. Only this function is left; the caller goes on to its next period.
  ASSERT_EQ(doc["chart_data"].size(), e.days.size());
  std::size_t i = 0;
  for (const auto& [day, figures] : e.days) {
    const auto& row = doc["chart_data"][i++];
    SCOPED_TRACE(day);
    EXPECT_EQ(row["date"], day);
    EXPECT_NEAR(row["revenue"].get<double>(), figures[0], kCent);
    EXPECT_NEAR(row["profit"].get<double>(), figures[1], kCent);
    EXPECT_NEAR(row["expenses"].get<double>(), figures[2], kCent);
  }
  std::vector<std::pair<std::int64_t, std::pair<double, std::int64_t>>> ranked(e.products.begin(),
                                                                               e.products.end());
  // The map hands products over by ascending id and a stable sort keeps that order among equals,
  // so of two products with the same revenue the lower id ranks first.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  const auto& top = doc["top_5_products"];
  ASSERT_EQ(top.size(), std::min<std::size_t>(5, ranked.size()));
  for (std::size_t k = 0; k < top.size(); ++k) {
    EXPECT_EQ(top[k]["product_id"], ranked[k].first);
    EXPECT_NEAR(top[k]["total_revenue"].get<double>(), ranked[k].second.first, kCent);
    EXPECT_EQ(top[k]["quantity_sold"], ranked[k].second.second);
  }
}

TEST_F(Summary, MatchesTheSentSalesForEveryPeriodAndTimeZone) {
  // The seed fixes the generator, but how uniform_int_distribution uses it is up to the standard
  // library, so the expected figures are computed, not written out. An added draw shifts the ones
  // after it.
  std::mt19937 random(20260220);
  auto store = fresh_store();
  struct Listed {
    std::int64_t id;
    double price, cogs;
  };
  std::vector<Listed> products;
  for (int p = 0; p < 7; ++p) {
    // Runs from 1250 with cost 400 to 7250 with cost 2800. At most 90 * 3 * 4 = 1080 pieces are
    // sold, so a stock of 100000 can't run out.
    const double price = 1000 * (p + 1) + 250, cogs = 400 * (p + 1);
    products.push_back({store.product({{"name", "Produk " + std::to_string(p)},
                                       {"price", price},
                                       {"cogs", cogs},
                                       {"stock", 100000}}),
                        price, cogs});
  }
  std::vector<SentSale> sales;
  std::vector<SentExpense> expenses;
  const auto start = sys_days(year(2026) / 2 / 20);
  auto moment = [&] {
    return start + minutes(std::uniform_int_distribution<int>(0, 40 * 24 * 60)(random));
  };
  for (int n = 0; n < 90; ++n) {
    SentSale sale;
    Json items = Json::array();
    for (int k = std::uniform_int_distribution<int>(1, 3)(random); k > 0; --k) {
      // One sale can draw the same product twice; expected_for adds line by line, so both lines
      // count.
      const auto& product = products[random() % products.size()];
      const int quantity = std::uniform_int_distribution<int>(1, 4)(random);
      items.push_back({{"product_id", product.id}, {"quantity", quantity}});
      sale.lines.push_back({product.id, quantity, product.price, product.cogs});
    }
    sale.created_at = iso_time(moment());
    Json body = {{"items", items},
                 {"payment_method", "cash"},
                 {"idempotency_key", "jual-" + std::to_string(n)},
                 {"created_at", sale.created_at}};
    sale.free = n % 15 == 0;  // sales that total 0 still count
    if (sale.free) body["discount_percent"] = 100;
    auto sold = store.post("/transactions", body);
    ASSERT_EQ(sold.status, 201) << sold.body.dump();
    sale.voided = random() % 5 == 0;
    if (sale.voided) {
      auto path = "/transactions/" + std::to_string(sold.body["id"].get<std::int64_t>());
      ASSERT_EQ(store.post(path + "/void", {{"reason", "salah input"}}).status, 200);
    }
    sales.push_back(std::move(sale));
  }
  for (int n = 0; n < 30; ++n) {
    SentExpense expense{iso_time(moment()),
                        std::uniform_int_distribution<int>(1, 900)(random) * 100 + 0.5};
    auto made = store.post("/expenses", {{"amount", expense.amount}, {"date", expense.date}});
    ASSERT_EQ(made.status, 201) << made.body.dump();
    expenses.push_back(std::move(expense));
  }

  auto day = [&](int from_start) { return calendar_date(start + days(from_start)); };
  // Day 10 is 2026-03-02. At offset 420 it spans 17:00 UTC on 1 March to 17:00 UTC on 2 March, so
  // it can pick other records than at offset 0. The last period reaches beyond the final record,
  // and at offset -300 the earliest instants can fall on 19 February.
  const std::vector<Period> periods = {
      {"", "", 0},           {"", "", 420},           {"", "", 330},  // half-hour zone
      {"", "", -300},        {day(3), day(17), 420},  {day(10), day(10), 420},
      {day(10), day(10), 0}, {day(5), day(30), -300}, {day(0), day(45), 540},
  };
  for (const auto& period : periods) {
    SCOPED_TRACE(period.query());
    auto doc = store.get(period.query());
    ASSERT_EQ(doc.status, 200) << doc.body.dump();
    expect_document(doc.body, expected_for(sales, expenses, period));
  }
}

TEST_F(Summary, RefusesAnOffsetOutsideTheEarthsZones) {
  // UTC+14 is 840 minutes, so 841 lies one minute beyond it. "7h" and "4.5" begin with a usable
  // number and would pass a parser that ignores what follows.
  for (const auto* offset : {"841", "-841", "7h", "4.5"}) {
    SCOPED_TRACE(offset);
    auto answer = owner->get(std::string("/summary?utc_offset=") + offset);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body["error"], "Rentang tanggal tidak valid.");
  }
}

}  // namespace
}  // namespace tavelo::testing
