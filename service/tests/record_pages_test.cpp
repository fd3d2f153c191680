// Pages, plain lists and the summary against the real service: validation, filters, sort
// orders, projections, summary members and whole-day date bounds, over one seeded store.

#include <gtest/gtest.h>

#include <map>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

using Ids = std::vector<std::int64_t>;

// The records are created once and shared by all tests, which check exact totals and lists. A test
// that adds or changes a record in this store would therefore break the others; the last test uses
// a second store for that reason and otherwise only reads.
class RecordPages : public StoreSuite<RecordPages> {
 public:
  static constexpr const char* kHint = "halaman";

 protected:
  // The base's set-up has to run first, because seeding posts through owner.
  static void SetUpTestSuite() {
    StoreSuite::SetUpTestSuite();
    seed();
  }

  // The description is a Json so that a product can be created with null, which the projection
  // test looks for later.
  static std::int64_t product(const std::string& name, const Json& description, double price,
                              double cogs, int stock) {
    return owner->product({{"name", name},
                           {"description", description},
                           {"price", price},
                           {"cogs", cogs},
                           {"stock", stock}});
  }
  // The time of the sale is given rather than left to the clock, so date filters and sort orders
  // have fixed answers. A failed request is reported here, and 0 is returned when the answer
  // carries no id.
  static std::int64_t sale(const Json& items, const std::string& created_at) {
    auto sold =
        owner->post("/transactions",
                    {{"items", items}, {"payment_method", "cash"}, {"created_at", created_at}});
    EXPECT_EQ(sold.status, 201) << sold.body.dump();
    return sold.body.value("id", std::int64_t{0});
  }
  // The date is passed on as text, either a full timestamp or a bare day; the seed uses both
  // forms.
  static std::int64_t expense(double amount, const std::string& description,
                              const std::string& date, const std::string& category,
                              const std::string& method) {
    auto made = owner->post("/expenses", {{"amount", amount},
                                          {"description", description},
                                          {"date", date},
                                          {"category", category},
                                          {"payment_method", method}});
    EXPECT_EQ(made.status, 201) << made.body.dump();
    return made.body.value("id", std::int64_t{0});
  }

  // Stock after the sales below: kopi susu 0, teh 5, roti 9, kopi hitam 6, air 47.
  static void seed() {
    kopi_susu = product("Kopi Susu", "Gula aren", 15000, 8000, 0);
    teh = product("Teh Manis", nullptr, 5000, 2000, 5);
    roti = product("Roti Bakar", "Isi cokelat", 12000, 6000, 9);
    kopi_hitam = product("Kopi Hitam", nullptr, 10000, 4000, 10);
    air = product("Air Mineral", nullptr, 3000, 1000, 50);
    // The sales are not created in order of date: the one made last is dated first. Sorting by id
    // and sorting by time thus give different lists. This one lies on the first instant of 14
    // March and belongs to that day.
    early = sale({{{"product_id", air}, {"quantity", 2}}}, "2026-03-14T00:00:00.000Z");
    // Half an hour before midnight, with the offset written as +00:00 instead of Z. It earns 13000
    // with a profit of 8000: 6000 from the coffee and 2000 from the water.
    late = sale(
        {{{"product_id", kopi_hitam}, {"quantity", 1}}, {{"product_id", air}, {"quantity", 1}}},
        "2026-03-14T23:30:00+00:00");
    // Midnight exactly, the first instant that a filter ending on 14 March must leave out.
    next_day = sale({{{"product_id", kopi_hitam}, {"quantity", 3}}}, "2026-03-15T00:00:00.000Z");
    voided = sale({{{"product_id", teh}, {"quantity", 1}}}, "2026-03-13T12:00:00.000Z");
    // Voiding puts the piece back: the tea goes from 5 to 4 and returns to 5.
    auto undone = owner->post("/transactions/" + std::to_string(voided) + "/void",
                              {{"reason", "Salah input"}});
    ASSERT_EQ(undone.status / 100, 2) << undone.body.dump();
    listrik = expense(20000, "Listrik", "2026-03-14T00:00:00.000Z", "tagihan", "transfer");
    gaji = expense(50000, "Gaji kasir", "2026-03-15T00:00:00.000Z", "gaji", "cash");
    // The third decimal is there to be rounded: the tests below expect 12.35.
    plastik = expense(12.346, "Plastik", "2026-03-10", "pembelian", "qris");
    // One discount is tied to a product and the other to none.
    auto d1 = owner->post("/discounts", {{"name", "Diskon Kopi"},
                                         {"code", "KOPI10"},
                                         {"type", "individual_item"},
                                         {"percentage", 10},
                                         {"product_id", kopi_hitam}});
    auto d2 = owner->post(
        "/discounts",
        {{"name", "Semua Hemat"}, {"code", "HEMAT5"}, {"type", "for_all_item"}, {"percentage", 5}});
    // Checked before the ids are read from the answers.
    ASSERT_EQ(d1.status, 201) << d1.body.dump();
    ASSERT_EQ(d2.status, 201) << d2.body.dump();
    kopi_diskon = d1.body["id"];
    hemat = d2.body["id"];
  }

  // Keeps the order of the rows, so comparing the result checks the sorting as well as the
  // selection.
  static Ids ids_of(const Json& rows) {
    Ids ids;
    for (const auto& row : rows) ids.push_back(row["id"]);
    return ids;
  }

  // Filled by seed() with the ids that the service assigned; the expected lists below are written
  // with them.
  static inline std::int64_t kopi_susu, teh, roti, kopi_hitam, air;
  static inline std::int64_t early, late, next_day, voided;
  static inline std::int64_t listrik, gaji, plastik;
  static inline std::int64_t kopi_diskon, hemat;
};

TEST_F(RecordPages, InvalidPageQueriesAreRefused) {
  // Most rows are just outside a bound: 201 characters of search, an offset of 1000001, a day that
  // February lacks. Others are unreadable, or hold a range that ends before it starts.
  const std::vector<std::string> queries = {
      "limit=500",
      "limit=0",
      "offset=-1",
      "offset=1000001",
      "limit=abc",
      "product_id=0",
      "product_id=x",
      "view=grid",
      "search=" + std::string(201, 'a'),
      "start_date=kemarin",
      "start_date=2026-03-15&end_date=2026-03-14",
      "end_date=2026-02-30",
  };
  // Every query goes to all four pages, so view and product_id are validated even on expenses, and
  // each fault gets the same answer.
  for (const auto& resource : {"products", "transactions", "expenses", "discounts"}) {
    for (const auto& query : queries) {
      SCOPED_TRACE(std::string(resource) + "?" + query);
      auto page = owner->get("/" + std::string(resource) + "/page?" + query);
      EXPECT_EQ(page.status, 400);
      EXPECT_EQ(page.body, Json({{"error", "Pagination atau filter tidak valid."}}));
    }
  }
  // The largest offset and limit together are still accepted. The page is empty, while total keeps
  // counting the 5 matching products and not the rows returned.
  auto widest = owner->get("/products/page?offset=1000000&limit=100");
  EXPECT_EQ(widest.status, 200);
  EXPECT_EQ(widest.body["data"], Json::array());
  EXPECT_EQ(widest.body["total"], 5);
}

TEST_F(RecordPages, PagesFilterSortProjectAndSummarise) {
  struct Case {
    std::string path;
    // In the order of the page: products as they were created, sales and expenses from the latest
    // date back.
    Ids ids;
    // Counts the rows that match the filter, whatever the offset and limit, and includes voided
    // sales.
    std::int64_t total;
    // Covers all matching rows, not just those on the page, but leaves voided sales out: the
    // unfiltered sales page has a total of 4 and a summary of 3. It is compared whole, so a
    // missing or extra member fails.
    Json summary;
  };
  // With the seeded stock, 47 is in stock, 5, 6 and 9 are low and 0 is out. A search is trimmed,
  // ignores case and also looks in a product's description or an expense's payment method.
  // Averages are rounded to whole numbers: 49000 over 3 sales gives 16333. A bare end date takes
  // in the whole day, whereas an end of 23:29:59.999 drops the sale at 23:30. The day with only
  // the voided sale has an average of 0.
  const std::vector<Case> cases = {
      {"/products/page",
       {kopi_susu, teh, roti, kopi_hitam, air},
       5,
       {{"total", 5}, {"inStock", 1}, {"lowStock", 3}, {"outOfStock", 1}}},
      {"/products/page?search=%20KOPI%20",
       {kopi_susu, kopi_hitam},
       2,
       {{"total", 2}, {"inStock", 0}, {"lowStock", 1}, {"outOfStock", 1}}},
      {"/products/page?search=cokelat",
       {roti},
       1,
       {{"total", 1}, {"inStock", 0}, {"lowStock", 1}, {"outOfStock", 0}}},
      {"/products/page?product_id=" + std::to_string(air),
       {air},
       1,
       {{"total", 1}, {"inStock", 1}, {"lowStock", 0}, {"outOfStock", 0}}},
      {"/products/page?view=selector&offset=1&limit=2", {teh, roti}, 5, {{"total", 5}}},
      {"/transactions/page",
       {next_day, late, early, voided},
       4,
       {{"total", 3}, {"totalAmount", 49000}, {"totalProfit", 30000}, {"average", 16333}}},
      {"/transactions/page?start_date=2026-03-14&end_date=2026-03-14",
       {late, early},
       2,
       {{"total", 2}, {"totalAmount", 19000}, {"totalProfit", 12000}, {"average", 9500}}},
      {"/transactions/page?start_date=2026-03-14T00:00:00.000Z&end_date=2026-03-14T23:29:59.999Z",
       {early},
       1,
       {{"total", 1}, {"totalAmount", 6000}, {"totalProfit", 4000}, {"average", 6000}}},
      {"/transactions/page?start_date=2026-03-13&end_date=2026-03-13",
       {voided},
       1,
       {{"total", 0}, {"totalAmount", 0}, {"totalProfit", 0}, {"average", 0}}},
      {"/transactions/page?search=" + std::to_string(next_day),
       {next_day},
       1,
       {{"total", 1}, {"totalAmount", 30000}, {"totalProfit", 18000}, {"average", 30000}}},
      {"/expenses/page",
       {gaji, listrik, plastik},
       3,
       {{"total", 3}, {"totalAmount", 70012.35}, {"average", 23337}}},
      {"/expenses/page?search=GAJI",
       {gaji},
       1,
       {{"total", 1}, {"totalAmount", 50000}, {"average", 50000}}},
      {"/expenses/page?search=qris",
       {plastik},
       1,
       {{"total", 1}, {"totalAmount", 12.35}, {"average", 12}}},
      {"/expenses/page?start_date=2026-03-14&end_date=2026-03-14",
       {listrik},
       1,
       {{"total", 1}, {"totalAmount", 20000}, {"average", 20000}}},
      {"/expenses/page?start_date=2026-03-16",
       {},
       0,
       {{"total", 0}, {"totalAmount", 0}, {"average", 0}}},
      {"/discounts/page", {kopi_diskon, hemat}, 2, {{"total", 2}}},
      {"/discounts/page?search=hemat5", {hemat}, 1, {{"total", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto page = owner->get(c.path);
    ASSERT_EQ(page.status, 200) << page.body.dump();
    EXPECT_EQ(ids_of(page.body["data"]), c.ids);
    EXPECT_EQ(page.body["total"], c.total);
    EXPECT_EQ(page.body["summary"], c.summary);
  }
  // What applies when the query names neither.
  auto defaults = owner->get("/products/page");
  EXPECT_EQ(defaults.body["offset"], 0);
  EXPECT_EQ(defaults.body["limit"], 30);
}

TEST_F(RecordPages, RowsCarryExactlyTheirProjection) {
  // The library keeps the members of an object sorted by name, so the expected lists are
  // alphabetical and can be compared directly. A member too many fails just like one too few.
  auto keys = [](const Json& row) {
    std::vector<std::string> names;
    for (const auto& [name, value] : row.items()) names.push_back(name);
    return names;
  };
  using Names = std::vector<std::string>;
  struct Case {
    std::string path;
    Names names;
  };
  // The views of a product differ in what they reveal: catalog leaves out cogs, and selector
  // carries only what a list of choices needs.
  const std::vector<Case> cases = {
      {"/products/page",
       {"bundle_price", "bundle_quantity", "cogs", "description", "id", "name", "photo_url",
        "price", "stock"}},
      {"/products/page?view=catalog",
       {"bundle_price", "bundle_quantity", "description", "id", "name", "photo_url", "price",
        "stock"}},
      {"/products/page?view=selector", {"id", "name"}},
      {"/transactions/page",
       {"created_at", "discount", "id", "item_count", "payment_method", "profit", "total_amount",
        "voided_at"}},
      {"/expenses/page", {"amount", "category", "date", "description", "id", "payment_method"}},
      {"/discounts/page", {"code", "id", "name", "percentage", "product_id", "type"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto page = owner->get(c.path);
    ASSERT_EQ(page.status, 200);
    // The next line reads the first row, so there has to be one.
    ASSERT_FALSE(page.body["data"].empty());
    EXPECT_EQ(keys(page.body["data"][0]), c.names);
  }
  // Latest first, row 1 is the late sale with its two pieces and row 3 the voided one.
  auto sales = owner->get("/transactions/page");
  EXPECT_EQ(sales.body["data"][1]["item_count"], 2);
  EXPECT_EQ(sales.body["data"][1]["total_amount"], 13000);
  EXPECT_FALSE(sales.body["data"][3]["voided_at"].is_null());
  // A description or bundle price that was not set comes back as null, not as an empty text or 0.
  auto catalogue = owner->get("/products/page?product_id=" + std::to_string(teh));
  EXPECT_EQ(catalogue.body["data"][0]["description"], nullptr);
  EXPECT_EQ(catalogue.body["data"][0]["bundle_price"], nullptr);
  EXPECT_EQ(catalogue.body["data"][0]["price"], 5000);
}

TEST_F(RecordPages, PlainListsPageSearchAndBoundRows) {
  struct Case {
    std::string path;
    Ids ids;
  };
  // Plain expenses come in the order they were created, unlike their page, which starts from the
  // latest date; sales are still latest first. The bare end date of 15 March includes the expense
  // at midnight of that day. An offset of 4 leaves only the last of the 5 products.
  const std::vector<Case> cases = {
      {"/expenses", {listrik, gaji, plastik}},
      {"/expenses?start_date=2026-03-14T00:00:00.000Z&end_date=2026-03-15", {listrik, gaji}},
      {"/transactions?offset=0&limit=2", {next_day, late}},
      {"/transactions?start_date=2026-03-15", {next_day}},
      {"/products?search=kopi", {kopi_susu, kopi_hitam}},
      {"/products?offset=4&limit=100", {air}},
      {"/discounts?search=kopi", {kopi_diskon}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto list = owner->get(c.path);
    ASSERT_EQ(list.status, 200) << list.body.dump();
    // A plain list is a bare array, without the total and summary of a page.
    ASSERT_TRUE(list.body.is_array());
    EXPECT_EQ(ids_of(list.body), c.ids);
  }
  auto sales = owner->get("/transactions?limit=1");
  // The latest sale has a single line of 3 pieces, so lines and pieces are different counts here.
  EXPECT_EQ(sales.body[0]["items"].size(), 1u);
  // Every listed sale carries its own items: the pieces add up to the page's count per sale.
  std::map<std::int64_t, std::int64_t> pieces_on_page;
  auto page = owner->get("/transactions/page");
  ASSERT_EQ(page.status, 200) << page.body.dump();
  for (const auto& row : page.body["data"]) {
    pieces_on_page[row["id"].get<std::int64_t>()] = row["item_count"].get<std::int64_t>();
  }
  auto listed = owner->get("/transactions").body;
  // Equal sizes, together with the lookup below, make the two lists name the same sales.
  ASSERT_EQ(listed.size(), pieces_on_page.size());
  for (const auto& sale : listed) {
    std::int64_t pieces = 0;
    for (const auto& item : sale["items"]) pieces += item["quantity"].get<std::int64_t>();
    // at() throws for a sale that the page did not list, which fails the test instead of comparing
    // with 0.
    EXPECT_EQ(pieces, pieces_on_page.at(sale["id"].get<std::int64_t>())) << sale.dump();
  }
  // A product without variations has an empty array, not null.
  EXPECT_EQ(owner->get("/products?limit=1").body[0]["variations"], Json::array());
  // Plain lists word this refusal differently from pages, which use one message for every invalid
  // query.
  auto bad = owner->get("/transactions?start_date=2026-03-15&end_date=2026-03-14");
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body["error"], "Rentang tanggal tidak valid.");
  EXPECT_EQ(owner->get("/expenses?limit=101").status, 400);
}

TEST_F(RecordPages, SummaryCoversWholeDaysAndLeavesVoidedSalesOut) {
  // Start and end on the same day take in all of it: both sales of 14 March, 6000 and 13000, and
  // the one expense. The sale and the expense at midnight of the 15th stay out.
  auto day = owner->get("/summary?start_date=2026-03-14&end_date=2026-03-14");
  ASSERT_EQ(day.status, 200) << day.body.dump();
  // Products are ranked by revenue, not by pieces: one coffee at 10000 comes before three waters
  // at 9000. The second list holds the same products from the lowest revenue up. Products without
  // a sale that day appear in neither.
  EXPECT_EQ(day.body, Json::parse(R"({
    "total_revenue": 19000, "total_profit": 12000, "average_transaction": 9500,
    "total_transactions": 2, "total_expenses": 20000,
    "chart_data": [{"date": "2026-03-14", "revenue": 19000, "profit": 12000, "expenses": 20000}],
    "top_5_products": [
      {"product_id": )" + std::to_string(kopi_hitam) +
                                  R"(, "product_name": "Kopi Hitam",
       "quantity_sold": 1, "total_revenue": 10000},
      {"product_id": )" + std::to_string(air) +
                                  R"(, "product_name": "Air Mineral",
       "quantity_sold": 3, "total_revenue": 9000}],
    "underperforming_products": [
      {"product_id": )" + std::to_string(air) +
                                  R"(, "product_name": "Air Mineral",
       "quantity_sold": 3, "total_revenue": 9000},
      {"product_id": )" + std::to_string(kopi_hitam) +
                                  R"(, "product_name": "Kopi Hitam",
       "quantity_sold": 1, "total_revenue": 10000}]
  })"));

  // Without dates the summary covers everything recorded.
  auto all = owner->get("/summary");
  ASSERT_EQ(all.status, 200);
  EXPECT_EQ(all.body["total_revenue"], 49000);
  EXPECT_EQ(all.body["total_profit"], 30000);
  // The average is not rounded here as it is in a page's summary, so it is compared with a
  // tolerance.
  EXPECT_NEAR(all.body["average_transaction"].get<double>(), 49000.0 / 3, 1e-9);
  EXPECT_NEAR(all.body["total_expenses"].get<double>(), 70012.35, 1e-9);
  // The chart has a point only for a day with a sale that counts or an expense. 10 March is there
  // for its expense alone, 13 March is missing because its only sale was voided, and the quiet
  // days between are not filled in.
  Json dates = Json::array();
  for (const auto& d : all.body["chart_data"]) dates.push_back(d["date"]);
  EXPECT_EQ(dates, Json({"2026-03-10", "2026-03-14", "2026-03-15"}));
  EXPECT_EQ(
      all.body["chart_data"][2],
      Json({{"date", "2026-03-15"}, {"revenue", 30000}, {"profit", 18000}, {"expenses", 50000}}));
  // The coffee leads with 1 and 3 pieces from two separate days added together.
  EXPECT_EQ(all.body["top_5_products"][0]["quantity_sold"], 4);
  EXPECT_EQ(all.body["top_5_products"].size(), 2u);  // the voided tea sale counts nowhere

  // With no sales the average is 0 rather than the result of a division by zero, and the chart is
  // an empty array.
  auto empty = owner->get("/summary?start_date=2026-04-01&end_date=2026-04-01");
  EXPECT_EQ(empty.body["average_transaction"], 0);
  EXPECT_EQ(empty.body["chart_data"], Json::array());

  auto reversed = owner->get("/summary?start_date=2026-03-15&end_date=2026-03-14");
  EXPECT_EQ(reversed.status, 400);
  EXPECT_EQ(reversed.body["error"], "Rentang tanggal tidak valid.");
}

TEST_F(RecordPages, CashiersReadCatalogueButNotSalesOrSummary) {
  // The role decides: this member may read products and expenses, but sales are refused both as a
  // page and as a plain list, and so is the summary.
  auto cashier = owner->member("user");
  EXPECT_EQ(cashier.get("/products/page").status, 200);
  EXPECT_EQ(cashier.get("/expenses/page").status, 200);
  EXPECT_EQ(cashier.get("/transactions/page").status, 403);
  EXPECT_EQ(cashier.get("/transactions").status, 403);
  EXPECT_EQ(cashier.get("/summary").status, 403);
  // A second store of the same owner sees none of the seeded records, so rows and sums are kept
  // per store and not per account.
  auto other = owner->another_store("Toko lain halaman");
  EXPECT_EQ(other.get("/products/page").body["total"], 0);
  EXPECT_EQ(other.get("/summary").body["total_revenue"], 0);
}

}  // namespace
}  // namespace tavelo::testing
