// The summary document through the real service at 100,000 sales and 10,000 expenses, for all
// time and for one month, against a bare SQLite scan that totals the same sales (what a summary
// that reads every sale would at least cost), in the same run.
// usage: service_summary_bench [reads]

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "clock.hpp"

namespace {

using tavelo::bench::exec;
using tavelo::bench::Statement;
using tavelo::testing::Json;
using Clock = std::chrono::steady_clock;

constexpr int kSales = 100'000;
constexpr int kExpenses = 10'000;
constexpr int kProducts = 500;

// Products, a year of sales (one in twenty voided, one to three items each) and expenses.
void seed(sqlite3* db, const std::string& org, std::chrono::system_clock::time_point now) {
  exec(db, "BEGIN");
  Statement product(db,
                    "INSERT INTO products (organization_id, name, price, cogs, stock, "
                    "created_at, updated_at) VALUES (?, ?, 1000, 600, 1000000, ?, ?)");
  auto stamp = tavelo::iso_utc(now);
  for (int i = 0; i < kProducts; ++i) {
    auto name = "Produk " + std::to_string(i);
    sqlite3_bind_text(product.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(product.stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(product.stmt, 3, stamp.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(product.stmt, 4, stamp.c_str(), -1, SQLITE_TRANSIENT);
    product.run();
  }
  auto first_product = sqlite3_last_insert_rowid(db) - kProducts + 1;
  Statement sale(db,
                 "INSERT INTO transactions (organization_id, total_amount, profit, "
                 "payment_method, created_at, recorded_at, updated_at, voided_at) "
                 "VALUES (?, ?, ?, 'cash', ?, ?, ?, ?)");
  Statement item(db,
                 "INSERT INTO transaction_items (transaction_id, position, product_id, "
                 "quantity, price, cost, product_name) VALUES (?, ?, ?, 1, 1000, 600, 'P')");
  auto start = now - std::chrono::hours(24 * 365);
  auto step_size = std::chrono::hours(24 * 365) / kSales;
  for (int i = 0; i < kSales; ++i) {
    auto at = tavelo::iso_utc(start + step_size * i);
    int items = 1 + i % 3;
    sqlite3_bind_text(sale.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(sale.stmt, 2, 1000.0 * items);
    sqlite3_bind_double(sale.stmt, 3, 400.0 * items);
    for (int p = 4; p <= 6; ++p) sqlite3_bind_text(sale.stmt, p, at.c_str(), -1, SQLITE_TRANSIENT);
    if (i % 20 == 0) {
      sqlite3_bind_text(sale.stmt, 7, at.c_str(), -1, SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(sale.stmt, 7);
    }
    sale.run();
    auto id = sqlite3_last_insert_rowid(db);
    for (int k = 0; k < items; ++k) {
      sqlite3_bind_int64(item.stmt, 1, id);
      sqlite3_bind_int(item.stmt, 2, k);
      sqlite3_bind_int64(item.stmt, 3, first_product + (i * 7 + k) % kProducts);
      item.run();
    }
  }
  Statement expense(db,
                    "INSERT INTO expenses (organization_id, amount, date, created_at, "
                    "updated_at) VALUES (?, ?, ?, ?, ?)");
  for (int i = 0; i < kExpenses; ++i) {
    auto at = tavelo::iso_utc(start + std::chrono::hours(24 * 365) / kExpenses * i);
    sqlite3_bind_text(expense.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(expense.stmt, 2, 500 + i % 40 * 100);
    for (int p = 3; p <= 5; ++p) {
      sqlite3_bind_text(expense.stmt, p, at.c_str(), -1, SQLITE_TRANSIENT);
    }
    expense.run();
  }
  exec(db, "COMMIT");
}

struct Latencies {
  std::vector<double> ms;
  double at(double p) const { return tavelo::bench::percentile(ms, p); }
};

template <typename Work>
Latencies time_each(int reads, Work work) {
  Latencies run;
  for (int i = 0; i < reads; ++i) {
    auto begin = Clock::now();
    work();
    run.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  return run;
}

void report(const char* what, const Latencies& run) {
  std::printf("%-40s p50 %8.2f ms   p99 %8.2f ms\n", what, run.at(0.50), run.at(0.99));
}

}  // namespace

int main(int argc, char** argv) try {
  int reads = argc > 1 ? std::stoi(argv[1]) : 100;
  tavelo::testing::ServiceProcess service;
  auto account = tavelo::testing::sign_up(service, "ringkasan@contoh.id");
  auto org = tavelo::bench::create_store(service, account.token, "Toko ringkasan");
  auto now = std::chrono::system_clock::now();
  auto db = tavelo::bench::open_durable(service.data_dir() / "tavelo.sqlite3");
  seed(db.get(), org, now);

  auto month_end = tavelo::iso_utc(now - std::chrono::hours(24 * 30)).substr(0, 10);
  auto month_start = month_end.substr(0, 8) + "01";
  auto client = service.api();
  auto headers = tavelo::testing::bearer(account.token, org);
  auto summary = [&](const std::string& query) {
    return [&, query] {
      auto res = client.Get("/summary?utc_offset=420" + query, headers);
      if (!res || res->status != 200) throw std::runtime_error("summary failed");
    };
  };
  Statement scan(db.get(),
                 "SELECT COUNT(*), TOTAL(total_amount), TOTAL(profit) FROM transactions "
                 "WHERE organization_id = ? AND voided_at IS NULL");
  sqlite3_bind_text(scan.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);

  std::printf("summary at %d sales and %d expenses, %d reads each\n", kSales, kExpenses, reads);
  auto bare = time_each(reads, [&] { scan.run(); });
  auto all = time_each(reads, summary(""));
  auto month = time_each(reads, summary("&start_date=" + month_start + "&end_date=" + month_end));
  report("bare SQLite total of all sales", bare);
  report("GET /summary (Semua)", all);
  report("GET /summary (one month)", month);
  std::printf("Semua / bare p50: %.1f\n", all.at(0.5) / bare.at(0.5));
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "service_summary_bench: %s\n", e.what());
  return 1;
}
