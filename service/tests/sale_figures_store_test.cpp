// The kept sale figures and sale-number endings at the store level: rows written before the
// migration are filled in by it, rows written after by the triggers; voids, deletions of a sale
// and of a store leave nothing behind; the all-time summary and the number search give literal
// expected answers. With TAVELO_TEST_POSTGRES set the same runs on a fresh PostgreSQL database,
// so the two databases' migrations and triggers must give the same answers.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/migrations.hpp"
#include "db/page_queries.hpp"
#include "db/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sqlite_database.hpp"
#include "db/summary_queries.hpp"
#include "db/transactions_store.hpp"
#include "temp_database_test.hpp"
#include "test_postgres.hpp"

namespace tavelo::db {
namespace {

class SaleFiguresStore : public TempDatabaseTest {
 protected:
  void SetUp() override {
    TempDatabaseTest::SetUp();
    if (tavelo::testing::test_postgres_url().empty()) return;
    postgres_ = std::make_unique<tavelo::testing::TestDatabase>();
    auto opened = PostgresDatabase::open(postgres_->url());
    ASSERT_TRUE(opened) << opened.error();
    postgres_db_ = std::move(*opened);
  }
  void TearDown() override {
    postgres_db_.reset();
    postgres_.reset();
    TempDatabaseTest::TearDown();
  }
  Database& store() { return postgres_db_ ? static_cast<Database&>(*postgres_db_) : *db; }

  void run(const std::string& script) {
    auto done =
        transact(store(), Access::write, [&](Connection& c) { return c.execute_script(script); });
    ASSERT_TRUE(done) << done.error();
  }
  // A sale of one line with an id of our choosing; profit is price - 400 per piece.
  static std::string sale(int id, const char* org, const char* at, int product, int quantity,
                          double price) {
    auto n = std::to_string(id);
    auto total = std::to_string(price * quantity);
    auto profit = std::to_string((price - 400) * quantity);
    return "INSERT INTO transactions (id, organization_id, total_amount, profit, created_at, "
           "recorded_at, updated_at) VALUES (" +
           n + ", '" + org + "', " + total + ", " + profit + ", '" + at + "', '" + at + "', '" +
           at + "');" + item(id, product, quantity, price, 0);
  }
  static std::string item(int sale, int product, int quantity, double price, int position) {
    return "INSERT INTO transaction_items (transaction_id, position, product_id, quantity, price, "
           "cost, product_name) VALUES (" +
           std::to_string(sale) + ", " + std::to_string(position) + ", " + std::to_string(product) +
           ", " + std::to_string(quantity) + ", " + std::to_string(price) + ", 400, 'P');";
  }

  std::vector<std::int64_t> found(const std::string& org, const std::string& search,
                                  std::optional<std::string> start = std::nullopt) {
    RecordFilter filter{org, search, std::nullopt, start, std::nullopt};
    auto rows = transact(store(), Access::read, [&](Connection& c) {
      return page_rows(c, Resource::transactions, filter, 0, 30);
    });
    EXPECT_TRUE(rows) << rows.error();
    std::vector<std::int64_t> ids;
    for (const auto& r : rows.value_or(Rows{})) ids.push_back(r.integer("id"));
    return ids;
  }

  StoreFigures all_time(const std::string& org, int offset) {
    RecordFilter filter{org, "", std::nullopt, std::nullopt, std::nullopt};
    auto figures = transact(store(), Access::read,
                            [&](Connection& c) { return store_figures(c, filter, offset); });
    EXPECT_TRUE(figures) << figures.error();
    return figures.value_or(StoreFigures{});
  }

  std::int64_t count(const std::string& sql) {
    auto rows = transact(store(), Access::read, [&](Connection& c) { return c.query(sql); });
    EXPECT_TRUE(rows) << rows.error();
    return rows ? rows->front().integer("n") : -1;
  }

 private:
  std::unique_ptr<tavelo::testing::TestDatabase> postgres_;
  std::unique_ptr<PostgresDatabase> postgres_db_;
};

struct Day {
  const char* date;
  double revenue, profit;
};

void expect_days(const StoreFigures& figures, const std::vector<Day>& days) {
  ASSERT_EQ(figures.days.size(), days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(days[i].date);
    EXPECT_EQ(figures.days[i].date, days[i].date);
    EXPECT_EQ(figures.days[i].revenue, days[i].revenue);
    EXPECT_EQ(figures.days[i].profit, days[i].profit);
    EXPECT_EQ(figures.days[i].expenses, 0);
  }
}

TEST_F(SaleFiguresStore, FiguresAndEndingsHoldForRowsBeforeAndAfterTheMigration) {
  std::vector<Migration> before;
  for (auto& m : all_migrations()) {
    if (m.version < 800) before.push_back(m);
  }
  ASSERT_TRUE(migrate(store(), before));
  run(R"sql(
INSERT INTO organizations (id, name, slug, created_at) VALUES
  ('a', 'A', 'a', '2026-01-01T00:00:00.000Z'), ('b', 'B', 'b', '2026-01-01T00:00:00.000Z');
INSERT INTO products (id, organization_id, name, price, cogs, stock, created_at, updated_at)
  VALUES (1, 'a', 'Kopi', 1000, 400, 100, 'x', 'x'), (2, 'a', 'Teh', 2500, 400, 100, 'x', 'x'),
         (3, 'b', 'Lain', 9000, 400, 100, 'x', 'x');
)sql");
  run(sale(7, "a", "2026-01-05T10:00:00.000Z", 1, 1, 1000) +
      sale(77, "a", "2026-01-01T23:30:00.000Z", 1, 2, 1000) +
      sale(107, "a", "2026-01-02T01:00:00.000Z", 2, 1, 2500) +
      sale(1770, "a", "2026-01-02T16:59:00.000Z", 2, 2, 2500) +
      sale(4321, "b", "2026-01-02T12:00:00.000Z", 3, 1, 9000) +
      "UPDATE transactions SET voided_at = '2026-01-06T00:00:00.000Z' WHERE id = 107;");
  ASSERT_TRUE(migrate(store(), all_migrations()));
  // After the migration: a sale of two lines whose total is set after its first line, a sale
  // voided later, a sale deleted outright.
  run(sale(14321, "a", "2026-01-02T17:00:00.000Z", 1, 1, 1000) + item(14321, 2, 1, 2500, 1) +
      "UPDATE transactions SET total_amount = 3500, profit = 2100 WHERE id = 14321;" +
      sale(770, "a", "2026-01-03T00:00:00.000Z", 1, 5, 1000) +
      "UPDATE transactions SET voided_at = '2026-01-06T00:00:00.000Z' WHERE id = 770;"
      "DELETE FROM transactions WHERE id = 7;");

  using Ids = std::vector<std::int64_t>;
  EXPECT_EQ(found("a", "77"), (Ids{770, 1770, 77}));
  EXPECT_EQ(found("a", "1"), (Ids{14321, 1770, 107}));
  EXPECT_EQ(found("a", "07"), (Ids{107}));
  EXPECT_EQ(found("a", "4321"), (Ids{14321}));
  EXPECT_EQ(found("b", "4321"), (Ids{4321}));
  EXPECT_EQ(found("a", "7"), (Ids{770, 1770, 107, 77}));
  for (const auto* nothing : {"771", "00", "x", "-", "7:", "%"}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(found("a", nothing), Ids{});
  }
  RecordFilter searched{"a", "77", std::nullopt, std::nullopt, std::nullopt};
  auto totals = transact(store(), Access::read, [&](Connection& c) {
    return page_totals(c, Resource::transactions, searched);
  });
  ASSERT_TRUE(totals) << totals.error();
  EXPECT_EQ(totals->integer("matched"), 3);
  EXPECT_EQ(totals->integer("counted"), 2);
  EXPECT_EQ(totals->real("total_amount"), 7000);

  // Figures of a search of one or two digits are kept; a date bound makes the same figures be
  // summed from the sales themselves, and both agree with the literal ones.
  struct Searched {
    const char* digits;
    std::int64_t matched, counted;
    double total_amount, total_profit;
  };
  const Searched searches[] = {{"7", 4, 2, 7000, 5400},  {"1", 3, 2, 8500, 6300},
                               {"77", 3, 2, 7000, 5400}, {"43", 1, 1, 3500, 2100},
                               {"0", 3, 1, 5000, 4200},  {"9", 0, 0, 0, 0}};
  for (const auto& expected : searches) {
    for (std::optional<std::string> start :
         {std::optional<std::string>{}, std::optional<std::string>{"2000-01-01"}}) {
      SCOPED_TRACE(std::string(expected.digits) + (start ? " bounded" : ""));
      RecordFilter filter{"a", expected.digits, std::nullopt, start, std::nullopt};
      auto got = transact(store(), Access::read, [&](Connection& c) {
        return page_totals(c, Resource::transactions, filter);
      });
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(got->integer("matched"), expected.matched);
      EXPECT_EQ(got->integer("counted"), expected.counted);
      EXPECT_EQ(got->real("total_amount"), expected.total_amount);
      EXPECT_EQ(got->real("total_profit"), expected.total_profit);
    }
  }

  auto utc = all_time("a", 0);
  EXPECT_EQ(utc.sales, 3);
  EXPECT_EQ(utc.revenue, 10500);
  EXPECT_EQ(utc.profit, 7500);
  expect_days(utc, {{"2026-01-01", 2000, 1200}, {"2026-01-02", 8500, 6300}});
  ASSERT_EQ(utc.products.size(), 2u);
  EXPECT_EQ(utc.products[0].product_id, 2);
  EXPECT_EQ(utc.products[0].product_name, "Teh");
  EXPECT_EQ(utc.products[0].quantity_sold, 3);
  EXPECT_EQ(utc.products[0].total_revenue, 7500);
  EXPECT_EQ(utc.products[1].product_id, 1);
  EXPECT_EQ(utc.products[1].quantity_sold, 3);
  EXPECT_EQ(utc.products[1].total_revenue, 3000);
  expect_days(all_time("a", 420), {{"2026-01-02", 7000, 5400}, {"2026-01-03", 3500, 2100}});
  expect_days(all_time("a", -60), {{"2026-01-01", 2000, 1200}, {"2026-01-02", 8500, 6300}});
  // A calendar half an hour east turns the date at 23:30 UTC: the sale of exactly then is the
  // next day's, and a minute less keeps it on its UTC day.
  expect_days(all_time("a", 30), {{"2026-01-02", 10500, 7500}});
  expect_days(all_time("a", 29), {{"2026-01-01", 2000, 1200}, {"2026-01-02", 8500, 6300}});
  expect_days(all_time("b", 420), {{"2026-01-02", 9000, 8600}});

  // A sale whose time is corrected moves in the number search's order and date bounds.
  run("UPDATE transactions SET created_at = '2026-01-09T00:00:00.000Z' WHERE id = 77;");
  EXPECT_EQ(found("a", "77"), (Ids{77, 770, 1770}));
  EXPECT_EQ(found("a", "77", "2026-01-03T00:00:00.000Z"), (Ids{77, 770}));
  EXPECT_EQ(found("a", "4321", "2026-01-03T00:00:00.000Z"), Ids{});
  run("UPDATE transactions SET created_at = '2026-01-01T23:30:00.000Z' WHERE id = 77;");

  // Items are replaced, never changed in place, which the figures could not follow.
  auto changed = transact(store(), Access::write, [](Connection& c) {
    return c.execute("UPDATE transaction_items SET quantity = 9 WHERE transaction_id = 77");
  });
  EXPECT_FALSE(changed);
  EXPECT_EQ(all_time("a", 0).products[1].quantity_sold, 3);

  // Deleting a store takes its kept figures and endings along.
  run("DELETE FROM organizations WHERE id = 'b';");
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM store_sale_hours WHERE organization_id = 'b'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM store_product_sales WHERE organization_id = 'b'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM store_number_figures WHERE organization_id = 'b'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM transaction_number_endings "
                  "WHERE organization_id = 'b'"),
            0);
  // Nothing stays behind for the deleted and voided sales of store a either.
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM store_sale_hours"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM transaction_number_endings "
                  "WHERE transaction_id = 7"),
            0);
}

// A sale's idempotency key is unique per store: a second sale with it is not stored, which the
// insert tells apart from a failure whichever database wrote it.
TEST_F(SaleFiguresStore, ASecondSaleWithOneKeyIsNotStored) {
  ASSERT_TRUE(migrate(store(), all_migrations()));
  run(R"sql(
INSERT INTO organizations (id, name, slug, created_at) VALUES
  ('a', 'A', 'a', '2026-01-01T00:00:00.000Z'), ('b', 'B', 'b', '2026-01-01T00:00:00.000Z');
INSERT INTO products (id, organization_id, name, price, cogs, stock, created_at, updated_at)
  VALUES (1, 'a', 'Kopi', 1000, 400, 100, 'x', 'x'), (2, 'b', 'Teh', 2500, 400, 100, 'x', 'x');
)sql");
  auto insert = [this](const std::string& org, std::int64_t product, const std::string& key) {
    Transaction sale;
    sale.organization_id = org;
    sale.total_amount = 1000;
    sale.created_at = "2026-01-02T10:00:00.000Z";
    sale.idempotency_key = key;
    sale.items.push_back(TransactionItem{0, product, std::nullopt, 1, 1000, 400, "P", {}, {}});
    return transact(store(), Access::write,
                    [&](Connection& c) { return insert_transaction(c, sale); });
  };
  auto first = insert("a", 1, "k1");
  ASSERT_TRUE(first) << first.error();
  EXPECT_TRUE(*first);
  auto elsewhere = insert("b", 2, "k1");
  ASSERT_TRUE(elsewhere) << elsewhere.error();
  EXPECT_TRUE(*elsewhere) << "another store's key is another key";
  auto again = insert("a", 1, "k1");
  ASSERT_TRUE(again) << again.error();
  EXPECT_FALSE(*again);
  EXPECT_FALSE(insert("a", 99, "k2")) << "a sale of no product fails";
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM transactions WHERE organization_id = 'a'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM transaction_items"), 2);
}

}  // namespace
}  // namespace tavelo::db
