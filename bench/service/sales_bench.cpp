// Sales per second through the real service (POST /transactions: pricing, stock check and
// movement, idempotency, one durable commit per sale) against bare writes of the same rows
// (sale, item, stock change, stock movement) at the same durability (SQLite: WAL and
// synchronous=FULL; PostgreSQL: synchronous commit), both with the same number of concurrent
// writers; then the sales page's latency at 100,000 sales. On the embedded SQLite database or
// on PostgreSQL.
// usage: service_sales_bench [--database sqlite|postgresql://...] [--figures FILE]
//        [sales] [clients]

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_service.hpp"
#include "bench_support.hpp"
#include "clock.hpp"
#include "seed.hpp"

namespace {

using tavelo::bench::BareConnection;
using tavelo::bench::BareStatement;
using tavelo::bench::BenchService;
using tavelo::bench::create_store;
using tavelo::bench::ProductRange;
using tavelo::testing::Json;
using Clock = std::chrono::steady_clock;

constexpr int kProducts = 10'000;
constexpr int kPageSales = 100'000;
constexpr int kPageReads = 200;

struct Run {
  std::vector<double> latencies_ms;
  double seconds = 0;
  double per_second() const { return static_cast<double>(latencies_ms.size()) / seconds; }
  double percentile(double p) const { return tavelo::bench::percentile(latencies_ms, p); }
};

// Runs `work.once(state, i)` for i in [0, count) over `clients` threads; records each
// latency. Each client first prepares (a connection, statements) and runs one request of its
// own, unmeasured, so that no figure holds the opening of a connection or a statement's first
// planning on either side; the clock starts once every client is ready.
template <typename Work>
Run measure(int count, int clients, Work work) {
  std::vector<std::vector<double>> per_thread(static_cast<std::size_t>(clients));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  Clock::time_point started;
  std::barrier ready(clients, [&]() noexcept { started = Clock::now(); });
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      auto report = [&](const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        failed = true;
      };
      decltype(work.prepare()) state;
      bool warmed = false;
      try {
        state = work.prepare();
        warmed = work.once(state, count + t);
      } catch (const std::exception& e) {
        report(e);
      }
      // Every client arrives, ready or not, so that none waits for one that failed.
      ready.arrive_and_wait();
      if (!warmed) {
        failed = true;
        return;
      }
      try {
        for (int i = next++; i < count; i = next++) {
          auto begin = Clock::now();
          if (!work.once(state, i)) failed = true;
          per_thread[static_cast<std::size_t>(t)].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
      } catch (const std::exception& e) {
        report(e);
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
  ProductRange products;
  std::unique_ptr<httplib::Client> prepare() const {
    auto client =
        std::make_unique<httplib::Client>(tavelo::testing::loopback_client(service.api_port()));
    client->set_keep_alive(true);
    return client;
  }
  bool once(std::unique_ptr<httplib::Client>& client, int i) const {
    Json sale = {{"idempotency_key", "bench-" + std::to_string(i)},
                 {"items", {{{"product_id", products.for_sale(i)}, {"quantity", 1}}}},
                 {"payment_method", "cash"}};
    auto res = client->Post("/transactions", tavelo::testing::bearer(token, org), sale.dump(),
                            "application/json");
    return res && res->status == 201;
  }
};

// With `turn` set, the writers take turns on it as the service's SQLite writers do; without,
// they meet at the database (SQLite's busy handler, PostgreSQL's row locks).
struct BareSales {
  const BenchService& bare;
  std::string org;
  ProductRange products;
  std::mutex* turn = nullptr;
  struct State {
    std::unique_ptr<BareConnection> db;
    std::unique_ptr<BareStatement> take, sale, item, movement;
  };
  std::unique_ptr<State> prepare() const {
    auto state = std::make_unique<State>();
    state->db = bare.connect();
    state->take =
        state->db->prepare("UPDATE products SET stock = stock - 1 WHERE id = ? AND stock >= 1");
    state->sale = state->db->prepare(
        "INSERT INTO transactions (organization_id, total_amount, profit, payment_method, "
        "created_at, recorded_at, idempotency_key, updated_at) VALUES (?, 1000, 400, 'cash', ?, "
        "?, ?, ?) RETURNING id");
    state->item = state->db->prepare(
        "INSERT INTO transaction_items (transaction_id, position, product_id, quantity, price, "
        "cost, product_name) VALUES (?, 0, ?, 1, 1000, 600, 'Produk')");
    state->movement = state->db->prepare(
        "INSERT INTO stock_movements (organization_id, product_id, kind, stock_before, "
        "stock_after, delta, reason, transaction_id, created_at) VALUES (?, ?, 'sale', 1000000, "
        "999999, -1, 'Penjualan', ?, ?)");
    return state;
  }
  bool once(std::unique_ptr<State>& s, int i) const {
    auto product = products.for_sale(i);
    auto now = tavelo::now_iso_utc();
    auto key = (turn != nullptr ? "turns-" : "at-once-") + std::to_string(i);
    std::unique_lock<std::mutex> lock;
    if (turn != nullptr) lock = std::unique_lock(*turn);
    s->db->begin_write();
    s->take->run({product});
    auto sale_id = s->sale->run({org, now, now, key, now}).at(0);
    s->item->run({sale_id, product});
    s->movement->run({org, product, sale_id, now});
    s->db->exec("COMMIT");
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

void report(const std::string& what, const Run& run) {
  std::printf("%-44s %9.1f /s   p50 %7.2f ms   p99 %7.2f ms\n", what.c_str(), run.per_second(),
              run.percentile(0.50), run.percentile(0.99));
}

}  // namespace

int main(int argc, char** argv) try {
  auto options = tavelo::bench::parse_options(argc, argv);
  int sales = options.number(0, 2000);
  int clients = options.number(1, 8);
  tavelo::bench::Figures figures(options.figures);
  BenchService service(options.database);
  auto account = tavelo::testing::sign_up(service.process(), "bench@contoh.id");
  auto org = create_store(service.process(), account.token, "Toko bench");
  auto service_db = service.connect();
  auto products = tavelo::bench::seed_products(*service_db, org, kProducts);

  // The baseline: the same schema in a database of its own, made by a second service that
  // stays idle, with the same store and products.
  BenchService bare(options.database);
  auto bare_account = tavelo::testing::sign_up(bare.process(), "bare@contoh.id");
  auto bare_org = create_store(bare.process(), bare_account.token, "Toko bench");
  auto bare_products = tavelo::bench::seed_products(*bare.connect(), bare_org, kProducts);

  auto backend = service.backend();
  std::printf("%s: %d sales, %d concurrent writers, %d products, one durable commit per sale\n",
              backend.c_str(), sales, clients, kProducts);
  std::mutex turn;
  auto at_once = measure(sales, clients, BareSales{bare, bare_org, bare_products});
  auto taking_turns = measure(sales, clients, BareSales{bare, bare_org, bare_products, &turn});
  auto served =
      measure(sales, clients, ServiceSales{service.process(), account.token, org, products});
  report("bare " + backend + ", writers at once", at_once);
  report("bare " + backend + ", writers take turns", taking_turns);
  report("service POST /transactions", served);
  // Against the faster of the two bare ways, so that a slow baseline never flatters the service.
  auto floor = std::max(at_once.per_second(), taking_turns.per_second());
  auto ratio = served.per_second() / floor;
  std::printf("service / bare sales per second: %.2f\n", ratio);
  figures.add("sales: bare inserts per second", floor);
  figures.add("sales: service per second", served.per_second());
  figures.add("sales: service / bare per second", ratio, ">= 0.5");
  figures.add("sales: service p50 ms, " + std::to_string(clients) + " clients",
              served.percentile(0.5));
  figures.add("sales: service p99 ms, " + std::to_string(clients) + " clients",
              served.percentile(0.99), "<= 20");

  auto page_org = create_store(service.process(), account.token, "Toko halaman");
  auto page_products = tavelo::bench::seed_products(*service_db, page_org, kProducts);
  tavelo::bench::seed_sales(
      *service_db, page_org, page_products,
      {.count = kPageSales,
       .first = std::chrono::system_clock::now() - std::chrono::hours(24 * 365),
       .apart = std::chrono::minutes(5)});
  service.settle(*service_db);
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
    PageReads reads{service.process(), account.token, page_org, query};
    auto run = measure(kPageReads, 1, reads);
    report(label, run);
    auto name = "page: " + std::string(label).substr(std::string(label).find_first_not_of(' '));
    figures.add(name + ", p50 ms", run.percentile(0.5), "<= 10");
    figures.add(name + ", p99 ms", run.percentile(0.99));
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
