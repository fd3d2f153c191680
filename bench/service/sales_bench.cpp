// Sales per second through the real service (POST /transactions: pricing, stock check and
// movement, idempotency, one durable commit per sale) against bare SQLite writes of the same
// rows (sale, item, stock change, stock movement) at the same durability (WAL,
// synchronous=FULL), both with the same number of concurrent writers; then the sales page's
// latency at 100,000 sales.
// usage: service_sales_bench [sales] [clients]

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.hpp"
#include "clock.hpp"
#include "store/migrations.hpp"
#include "store/schema.hpp"
#include "store/sqlite_database.hpp"

namespace {

using tavelo::bench::create_store;
using tavelo::bench::Db;
using tavelo::bench::exec;
using tavelo::bench::open_durable;
using tavelo::bench::Statement;
using tavelo::testing::Json;
using Clock = std::chrono::steady_clock;

constexpr int kProducts = 10'000;
constexpr int kPageSales = 100'000;
constexpr int kPageReads = 200;

// Products 1..kProducts of `org`, each with ample stock, written in one transaction.
void seed_products(sqlite3* db, const std::string& org) {
  exec(db, "BEGIN");
  Statement insert(db,
                   "INSERT INTO products (organization_id, name, price, cogs, stock, created_at, "
                   "updated_at) VALUES (?, ?, ?, ?, 1000000, ?, ?)");
  auto now = tavelo::now_iso_utc();
  for (int i = 0; i < kProducts; ++i) {
    auto name = "Produk " + std::to_string(i);
    sqlite3_bind_text(insert.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert.stmt, 3, 1000 + i % 50 * 500);
    sqlite3_bind_double(insert.stmt, 4, 600 + i % 50 * 250);
    sqlite3_bind_text(insert.stmt, 5, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.stmt, 6, now.c_str(), -1, SQLITE_TRANSIENT);
    insert.run();
  }
  exec(db, "COMMIT");
}

std::vector<std::int64_t> product_ids(sqlite3* db, const std::string& org) {
  Statement select(db, "SELECT id FROM products WHERE organization_id = ? ORDER BY id");
  sqlite3_bind_text(select.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::int64_t> ids;
  while (sqlite3_step(select.stmt) == SQLITE_ROW)
    ids.push_back(sqlite3_column_int64(select.stmt, 0));
  return ids;
}

struct Run {
  std::vector<double> latencies_ms;
  double seconds = 0;
  double per_second() const { return static_cast<double>(latencies_ms.size()) / seconds; }
  double percentile(double p) const { return tavelo::bench::percentile(latencies_ms, p); }
};

// Runs `work(client, i)` for i in [0, count) over `clients` threads; records each latency.
template <typename Work>
Run measure(int count, int clients, Work work) {
  std::vector<std::vector<double>> per_thread(static_cast<std::size_t>(clients));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto started = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      auto state = work.prepare();
      for (int i = next++; i < count; i = next++) {
        auto begin = Clock::now();
        if (!work.once(state, i)) failed = true;
        per_thread[static_cast<std::size_t>(t)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  if (failed) throw std::runtime_error("a request failed");
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  for (auto& v : per_thread) run.latencies_ms.insert(run.latencies_ms.end(), v.begin(), v.end());
  return run;
}

struct ServiceSales {
  const tavelo::testing::ServiceProcess& service;
  std::string token, org;
  const std::vector<std::int64_t>& ids;
  std::unique_ptr<httplib::Client> prepare() const {
    auto client =
        std::make_unique<httplib::Client>(tavelo::testing::loopback_client(service.api_port()));
    client->set_keep_alive(true);
    return client;
  }
  bool once(std::unique_ptr<httplib::Client>& client, int i) const {
    auto product = ids[static_cast<std::size_t>(i * 7919) % ids.size()];
    Json sale = {{"idempotency_key", "bench-" + std::to_string(i)},
                 {"items", {{{"product_id", product}, {"quantity", 1}}}},
                 {"payment_method", "cash"}};
    auto res = client->Post("/transactions", tavelo::testing::bearer(token, org), sale.dump(),
                            "application/json");
    return res && res->status == 201;
  }
};

// With `turn` set, the writers take turns on it as the service's writers do; without, they
// meet SQLite's busy handler as plain SQLite users do.
struct BareSales {
  std::filesystem::path file;
  std::string org;
  const std::vector<std::int64_t>& ids;
  std::mutex* turn = nullptr;
  struct State {
    Db db;
    std::unique_ptr<Statement> take, sale, item, movement;
  };
  std::unique_ptr<State> prepare() const {
    auto state = std::make_unique<State>();
    state->db = open_durable(file);
    state->take = std::make_unique<Statement>(
        state->db.get(), "UPDATE products SET stock = stock - 1 WHERE id = ? AND stock >= 1");
    state->sale = std::make_unique<Statement>(
        state->db.get(),
        "INSERT INTO transactions (organization_id, total_amount, profit, payment_method, "
        "created_at, recorded_at, idempotency_key, updated_at) VALUES (?, 1000, 400, 'cash', ?, "
        "?, ?, ?)");
    state->item = std::make_unique<Statement>(
        state->db.get(),
        "INSERT INTO transaction_items (transaction_id, position, product_id, quantity, price, "
        "cost, product_name) VALUES (?, 0, ?, 1, 1000, 600, 'Produk')");
    state->movement = std::make_unique<Statement>(
        state->db.get(),
        "INSERT INTO stock_movements (organization_id, product_id, kind, stock_before, "
        "stock_after, delta, reason, transaction_id, created_at) VALUES (?, ?, 'sale', 1000000, "
        "999999, -1, 'Penjualan', ?, ?)");
    return state;
  }
  bool once(std::unique_ptr<State>& s, int i) const {
    auto product = ids[static_cast<std::size_t>(i * 7919) % ids.size()];
    auto now = tavelo::now_iso_utc();
    auto key = (turn != nullptr ? "turns-" : "polls-") + std::to_string(i);
    std::unique_lock<std::mutex> lock;
    if (turn != nullptr) lock = std::unique_lock(*turn);
    exec(s->db.get(), "BEGIN IMMEDIATE");
    sqlite3_bind_int64(s->take->stmt, 1, product);
    s->take->run();
    sqlite3_bind_text(s->sale->stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    for (int p = 2; p <= 3; ++p)
      sqlite3_bind_text(s->sale->stmt, p, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s->sale->stmt, 4, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s->sale->stmt, 5, now.c_str(), -1, SQLITE_TRANSIENT);
    s->sale->run();
    auto sale_id = sqlite3_last_insert_rowid(s->db.get());
    sqlite3_bind_int64(s->item->stmt, 1, sale_id);
    sqlite3_bind_int64(s->item->stmt, 2, product);
    s->item->run();
    sqlite3_bind_text(s->movement->stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s->movement->stmt, 2, product);
    sqlite3_bind_int64(s->movement->stmt, 3, sale_id);
    sqlite3_bind_text(s->movement->stmt, 4, now.c_str(), -1, SQLITE_TRANSIENT);
    s->movement->run();
    exec(s->db.get(), "COMMIT");
    return true;
  }
};

struct PageReads {
  const tavelo::testing::ServiceProcess& service;
  std::string token, org, query;
  std::unique_ptr<httplib::Client> prepare() const {
    return std::make_unique<httplib::Client>(tavelo::testing::loopback_client(service.api_port()));
  }
  bool once(std::unique_ptr<httplib::Client>& client, int i) const {
    auto offset = std::to_string(i % 50 * 30);
    auto res = client->Get("/transactions/page?offset=" + offset + "&limit=30" + query,
                           tavelo::testing::bearer(token, org));
    return res && res->status == 200;
  }
};

// kPageSales sales of one item each, spread over about a year, written in one transaction.
void seed_sales(sqlite3* db, const std::string& org, const std::vector<std::int64_t>& ids) {
  exec(db, "BEGIN");
  Statement sale(db,
                 "INSERT INTO transactions (organization_id, total_amount, profit, "
                 "payment_method, created_at, recorded_at, updated_at) VALUES (?, 1000, 400, "
                 "'cash', ?, ?, ?)");
  Statement item(db,
                 "INSERT INTO transaction_items (transaction_id, position, product_id, quantity, "
                 "price, cost, product_name) VALUES (last_insert_rowid(), 0, ?, 1, 1000, 600, "
                 "'Produk')");
  auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
  for (int i = 0; i < kPageSales; ++i) {
    auto at = tavelo::iso_utc(start + std::chrono::minutes(5) * i);
    sqlite3_bind_text(sale.stmt, 1, org.c_str(), -1, SQLITE_TRANSIENT);
    for (int p = 2; p <= 4; ++p) sqlite3_bind_text(sale.stmt, p, at.c_str(), -1, SQLITE_TRANSIENT);
    sale.run();
    sqlite3_bind_int64(item.stmt, 1, ids[static_cast<std::size_t>(i) % ids.size()]);
    item.run();
  }
  exec(db, "COMMIT");
}

void report(const char* what, const Run& run) {
  std::printf("%-44s %9.1f /s   p50 %7.2f ms   p99 %7.2f ms\n", what, run.per_second(),
              run.percentile(0.50), run.percentile(0.99));
}

}  // namespace

int main(int argc, char** argv) try {
  int sales = argc > 1 ? std::stoi(argv[1]) : 2000;
  int clients = argc > 2 ? std::stoi(argv[2]) : 4;
  tavelo::testing::ServiceProcess service;
  auto account = tavelo::testing::sign_up(service, "bench@contoh.id");
  auto org = create_store(service, account.token, "Toko bench");
  auto service_db = open_durable(service.data_dir() / "tavelo.sqlite3");
  seed_products(service_db.get(), org);
  auto ids = product_ids(service_db.get(), org);

  // The baseline: the same schema in its own file, the same store and products.
  auto bare_file = service.data_dir().parent_path() / "bare.sqlite3";
  {
    auto schema = tavelo::store::SqliteDatabase::open(bare_file);
    if (!schema || !tavelo::store::migrate(**schema, tavelo::store::all_migrations())) {
      throw std::runtime_error("cannot prepare the baseline database");
    }
  }
  auto bare_db = open_durable(bare_file);
  exec(bare_db.get(), "INSERT INTO organizations (id, name, slug, created_at) VALUES ('" + org +
                          "', 'Toko bench', 'toko-bench', '2026-01-01T00:00:00.000Z')");
  seed_products(bare_db.get(), org);
  auto bare_ids = product_ids(bare_db.get(), org);

  std::printf("%d sales, %d concurrent writers, %d products, WAL + synchronous=FULL\n", sales,
              clients, kProducts);
  std::mutex turn;
  auto polling = measure(sales, clients, BareSales{bare_file, org, bare_ids});
  auto taking_turns = measure(sales, clients, BareSales{bare_file, org, bare_ids, &turn});
  auto served = measure(sales, clients, ServiceSales{service, account.token, org, ids});
  report("bare SQLite, writers poll (busy timeout)", polling);
  report("bare SQLite, writers take turns", taking_turns);
  report("service POST /transactions", served);
  // Against the faster of the two bare ways, so that a slow baseline never flatters the service.
  auto bare = std::max(polling.per_second(), taking_turns.per_second());
  std::printf("service / bare sales per second: %.2f\n", served.per_second() / bare);

  auto page_org = create_store(service, account.token, "Toko halaman");
  seed_products(service_db.get(), page_org);
  seed_sales(service_db.get(), page_org, product_ids(service_db.get(), page_org));
  std::printf("\nsales page at %d sales (limit 30, offsets 0-1470), with its summary figures\n",
              kPageSales);
  auto day = [](int days_ago) {
    return tavelo::iso_utc(std::chrono::system_clock::now() - std::chrono::hours(24 * days_ago))
        .substr(0, 10);
  };
  const std::string range = "&start_date=" + day(60) + "&end_date=" + day(30);
  const std::pair<const char*, std::string> queries[] = {
      {"GET /transactions/page", ""},
      {"  with a 30-day range", range},
      {"  with a search of one digit", "&search=7"},
      {"  with a search of two digits", "&search=77"},
      {"  with a search of a sale number", "&search=4321"},
      {"  with a 30-day range and a search", range + "&search=77"},
  };
  for (const auto& [label, query] : queries) {
    PageReads reads{service, account.token, page_org, query};
    report(label, measure(kPageReads, 1, reads));
    auto client = reads.prepare();
    auto page = client->Get("/transactions/page?limit=30" + query,
                            tavelo::testing::bearer(account.token, page_org));
    if (!page || page->status != 200) throw std::runtime_error("the sales page failed");
    std::printf("%44s %s\n", "summary:", Json::parse(page->body)["summary"].dump().c_str());
  }
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "service_sales_bench: %s\n", e.what());
  return 1;
}
