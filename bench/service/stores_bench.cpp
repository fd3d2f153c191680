// Many stores on one PostgreSQL database: sales per second and p99 through two service
// instances, with the database one network hop away (a loopback proxy holding every chunk
// 0.5 ms each way) and beside it on loopback, in four phases: 16 sellers in one store on one
// instance, 16 over 8 stores on one instance, the same on two instances, and 64 sellers over
// 1,000 stores on two instances. Then how many round trips a signed-in read of one product and
// a sale wait for: the time either takes more through the hop than on loopback, over what one
// bare statement takes more.
// usage: service_stores_bench --database postgresql://... [--figures FILE]
//        [--loopback-figures FILE] [seconds per phase] [seconds of warm-up]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bare_connection.hpp"
#include "bench_support.hpp"
#include "clock.hpp"
#include "delay_proxy.hpp"
#include "seed.hpp"
#include "service_process.hpp"

namespace {

using tavelo::bench::BareConnection;
using tavelo::bench::Figures;
using tavelo::testing::Json;
using tavelo::testing::ServiceProcess;
using Clock = std::chrono::steady_clock;

constexpr int kStores = 1000;
constexpr int kProductsPerStore = 8;
constexpr auto kOneWay = std::chrono::microseconds(500);

struct Store {
  std::string id;
  std::int64_t first_product = 0;
};

// The account and its stores, seeded straight into the database: made through the API, a
// thousand stores would take longer than the phases.
struct Shop {
  std::string token;
  std::vector<Store> stores;
};

Shop seed_shop(const ServiceProcess& service, BareConnection& db) {
  auto account = tavelo::testing::sign_up(service, "stores-bench@contoh.id");
  auto now = tavelo::iso_utc(std::chrono::system_clock::now());
  std::vector<tavelo::db::Params> organizations, members, products;
  Shop shop{account.token, {}};
  for (int s = 0; s < kStores; ++s) {
    auto id = "bench-store-" + std::to_string(s);
    organizations.push_back({id, "Toko " + std::to_string(s), id, now});
    members.push_back({"bench-member-" + std::to_string(s), id, account.id, now});
    for (int p = 0; p < kProductsPerStore; ++p) {
      products.push_back(
          {id, "Produk " + std::to_string(p), 1000.0 + p * 500, 600.0 + p * 250, now, now});
    }
    shop.stores.push_back({id, 0});
  }
  tavelo::bench::insert_rows(
      db, {"INSERT INTO organizations (id, name, slug, created_at) VALUES ", "(?, ?, ?, ?)", ""},
      organizations);
  tavelo::bench::insert_rows(db,
                             {"INSERT INTO members (id, organization_id, user_id, role, "
                              "created_at) VALUES ",
                              "(?, ?, ?, 'admin', ?)", ""},
                             members);
  tavelo::bench::insert_rows(
      db,
      {"INSERT INTO products (organization_id, name, price, cogs, stock, "
       "created_at, updated_at) VALUES ",
       "(?, ?, ?, ?, 1000000000, ?, ?)", " RETURNING id"},
      products, [&, row = 0](const auto& ids) mutable {
        // A store's products are consecutive rows, whichever statement
        // of the insert they fall in.
        for (auto id : ids) {
          if (row % kProductsPerStore == 0) {
            shop.stores[static_cast<std::size_t>(row / kProductsPerStore)].first_product = id;
          }
          ++row;
        }
      });
  db.exec("VACUUM ANALYZE");
  return shop;
}

struct Phase {
  const char* name;
  int sellers;
  int stores;
  int instances;
};

constexpr Phase kPhases[] = {
    {"16 sellers in 1 store, 1 instance", 16, 1, 1},
    {"16 sellers over 8 stores, 1 instance", 16, 8, 1},
    {"16 sellers over 8 stores, 2 instances", 16, 8, 2},
    {"64 sellers over 1,000 stores, 2 instances", 64, kStores, 2},
};

struct Measured {
  double per_second = 0;
  double p99_ms = 0;
};

Json sale_of(const Store& store, int n) {
  return {
      {"items", {{{"product_id", store.first_product + n % kProductsPerStore}, {"quantity", 1}}}},
      {"payment_method", "cash"}};
}

// Every seller sells in a loop for the warm-up and the measured time; seller s works on
// instance s % instances, its n-th sale in store (s + n * sellers) % stores, so that sellers
// share stores evenly and many stores see sales.
Measured run_phase(const Phase& phase, const std::vector<const ServiceProcess*>& instances,
                   const Shop& shop, std::chrono::seconds warm_up, std::chrono::seconds measured) {
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(phase.sellers));
  std::atomic<bool> failed{false};
  auto start = Clock::now() + warm_up;
  auto end = start + measured;
  std::vector<std::thread> sellers;
  for (int s = 0; s < phase.sellers; ++s) {
    sellers.emplace_back([&, s] {
      auto client = tavelo::testing::loopback_client(
          instances[static_cast<std::size_t>(s % phase.instances)]->api_port());
      client.set_keep_alive(true);
      for (int n = 0; Clock::now() < end; ++n) {
        const auto& store =
            shop.stores[static_cast<std::size_t>((s + n * phase.sellers) % phase.stores)];
        auto began = Clock::now();
        auto res = client.Post("/transactions", tavelo::testing::bearer(shop.token, store.id),
                               sale_of(store, n).dump(), "application/json");
        auto done = Clock::now();
        if (!res || res->status != 201) {
          std::fprintf(stderr, "a sale failed: %d %s\n", res ? res->status : 0,
                       res ? res->body.c_str() : "no answer");
          failed = true;
          return;
        }
        if (began >= start && done <= end) {
          latencies[static_cast<std::size_t>(s)].push_back(
              std::chrono::duration<double, std::milli>(done - began).count());
        }
      }
    });
  }
  for (auto& seller : sellers) seller.join();
  if (failed) throw std::runtime_error("sales failed in phase " + std::string(phase.name));
  std::vector<double> all;
  for (auto& one : latencies) all.insert(all.end(), one.begin(), one.end());
  double seconds = std::chrono::duration<double>(measured).count();
  return {static_cast<double>(all.size()) / seconds, tavelo::bench::percentile(all, 0.99)};
}

// Median milliseconds of `count` runs of `once`, one after the other.
template <class Once>
double median_ms(int count, Once once) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    auto began = Clock::now();
    once(i);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
  }
  return tavelo::bench::percentile(times, 0.5);
}

// One seller alone: what a bare statement, a signed-in product read and a sale take.
struct Alone {
  double statement_ms = 0, read_ms = 0, sale_ms = 0;
};

Alone time_alone(const ServiceProcess& service, const Shop& shop, BareConnection& db) {
  constexpr int kCount = 200;
  Alone alone;
  auto ping = db.prepare("SELECT 1");
  alone.statement_ms = median_ms(kCount, [&](int) { ping->run({}); });
  auto client = tavelo::testing::loopback_client(service.api_port());
  client.set_keep_alive(true);
  const auto& store = shop.stores.front();
  auto check = [](const httplib::Result& res, int status) {
    if (!res || res->status != status) throw std::runtime_error("a lone request failed");
  };
  check(client.Get("/products/" + std::to_string(store.first_product),
                   tavelo::testing::bearer(shop.token, store.id)),
        200);
  alone.read_ms = median_ms(kCount, [&](int) {
    check(client.Get("/products/" + std::to_string(store.first_product),
                     tavelo::testing::bearer(shop.token, store.id)),
          200);
  });
  alone.sale_ms = median_ms(kCount, [&](int n) {
    check(client.Post("/transactions", tavelo::testing::bearer(shop.token, store.id),
                      sale_of(store, n).dump(), "application/json"),
          201);
  });
  return alone;
}

struct Network {
  std::vector<Measured> phases;
  Alone alone;
};

// The admin URL `url` with its port replaced.
std::string with_port(const std::string& url, int port) {
  auto colon = url.rfind(':');
  auto slash = url.find('/', colon);
  return url.substr(0, colon + 1) + std::to_string(port) + url.substr(slash);
}

int port_of(const std::string& url) {
  auto colon = url.rfind(':');
  return std::stoi(url.substr(colon + 1, url.find('/', colon) - colon - 1));
}

// Two instances on one fresh database reached at `admin_url`; seeded through `direct_port`.
Network measure_network(const std::string& admin_url, int direct_port, std::chrono::seconds warm_up,
                        std::chrono::seconds measured) {
  setenv("TAVELO_TEST_POSTGRES", admin_url.c_str(), 1);
  ServiceProcess first;
  ServiceProcess second(tavelo::testing::SameDataAs{first});
  auto direct = tavelo::bench::connect_postgres(with_port(first.database_url(), direct_port));
  auto shop = seed_shop(first, *direct);
  std::vector<const ServiceProcess*> instances = {&first, &second};
  Network network;
  for (const auto& phase : kPhases) {
    network.phases.push_back(run_phase(phase, instances, shop, warm_up, measured));
    std::printf("  %-44s %8.1f sales/s   p99 %7.1f ms\n", phase.name,
                network.phases.back().per_second, network.phases.back().p99_ms);
    std::fflush(stdout);
  }
  auto db = tavelo::bench::connect_postgres(first.database_url());
  network.alone = time_alone(first, shop, *db);
  return network;
}

}  // namespace

int main(int argc, char** argv) try {
  std::string loopback_figures;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--loopback-figures" && i + 1 < argc) {
      loopback_figures = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  auto options = tavelo::bench::parse_options(static_cast<int>(args.size()), args.data());
  if (options.database == "sqlite") throw std::runtime_error("needs --database postgresql://...");
  std::chrono::seconds measured(options.number(0, 8));
  std::chrono::seconds warm_up(options.number(1, 2));
  int direct_port = port_of(options.database);

  tavelo::bench::DelayProxy proxy(direct_port, kOneWay);
  std::printf("PostgreSQL one hop away (every chunk held %lld us each way), two instances:\n",
              static_cast<long long>(kOneWay.count()));
  auto hop =
      measure_network(with_port(options.database, proxy.port()), direct_port, warm_up, measured);
  std::printf("PostgreSQL on loopback, two instances:\n");
  auto near = measure_network(options.database, direct_port, warm_up, measured);

  std::printf("\n%-44s %22s %22s\n", "", "one hop away", "loopback");
  for (std::size_t i = 0; i < std::size(kPhases); ++i) {
    std::printf("%-44s %9.1f/s p99 %5.0f ms %9.1f/s p99 %5.0f ms\n", kPhases[i].name,
                hop.phases[i].per_second, hop.phases[i].p99_ms, near.phases[i].per_second,
                near.phases[i].p99_ms);
  }
  // What the hop adds to one bare statement is one round trip's worth.
  double trip = hop.alone.statement_ms - near.alone.statement_ms;
  double read_trips = (hop.alone.read_ms - near.alone.read_ms) / trip;
  double sale_trips = (hop.alone.sale_ms - near.alone.sale_ms) / trip;
  std::printf("one round trip through the hop: %.2f ms more than on loopback\n", trip);
  std::printf("signed-in read of one product: %.2f ms (loopback %.2f), %.1f round trips\n",
              hop.alone.read_ms, near.alone.read_ms, read_trips);
  std::printf("sale alone: %.2f ms (loopback %.2f), %.1f round trips\n", hop.alone.sale_ms,
              near.alone.sale_ms, sale_trips);

  Figures figures(options.figures), beside(loopback_figures);
  const char* goals[] = {">= 300", "", "", ""};
  for (std::size_t i = 0; i < std::size(kPhases); ++i) {
    std::string name = kPhases[i].name;
    figures.add(name + ": sales/s", hop.phases[i].per_second, goals[i]);
    beside.add(name + ": sales/s", near.phases[i].per_second, goals[i]);
    figures.add(name + ": p99 ms", hop.phases[i].p99_ms, i == 1 ? "<= 50" : "");
    beside.add(name + ": p99 ms", near.phases[i].p99_ms, i == 1 ? "<= 50" : "");
  }
  auto ratios = [&](const Figures& out, const Network& n) {
    out.add("8 stores / 1 store, sales/s", n.phases[1].per_second / n.phases[0].per_second, ">= 3");
    out.add("2 instances / 1, sales/s over 8 stores",
            n.phases[2].per_second / n.phases[1].per_second, ">= 1.5");
  };
  ratios(figures, hop);
  ratios(beside, near);
  figures.add("round trips, signed-in read of one product", read_trips, "<= 2");
  figures.add("round trips, sale", sale_trips, "<= 3");
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "service_stores_bench: %s\n", e.what());
  return 1;
}
