// The summary document through the real service at 100,000 sales and 10,000 expenses, for all
// time and for one month, against a bare scan that totals the same sales (what a summary that
// reads every sale would at least cost), in the same run. On the embedded SQLite database or on
// PostgreSQL.
// usage: service_summary_bench [--database sqlite|postgresql://...] [--figures FILE] [reads]

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_service.hpp"
#include "bench_support.hpp"
#include "clock.hpp"
#include "seed.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSales = 100'000;
constexpr int kExpenses = 10'000;
constexpr int kProducts = 500;
constexpr auto kYear = std::chrono::hours(24 * 365);

// Products, a year of sales (one in twenty voided, one to three items each) and expenses.
void seed(tavelo::bench::BareConnection& db, const std::string& org,
          std::chrono::system_clock::time_point now) {
  // Sales need the id range of products that already exist, so this comes first.
  auto products = tavelo::bench::seed_products(db, org, kProducts);
  auto start = now - kYear;
  // The year is cast to clock ticks before the division, since 8,760 whole hours / 100,000 would
  // truncate to 0. The step comes to 315.36 s, which puts the last sale that long before `now`.
  // Item counts cycle 1, 2, 3, giving 199,999 items in all, and 5,000 sales are voided.
  tavelo::bench::seed_sales(
      db, org, products,
      {.count = kSales,
       .first = start,
       .apart = std::chrono::duration_cast<std::chrono::system_clock::duration>(kYear) / kSales,
       .most_items = 3,
       .void_every = 20});
  std::vector<tavelo::db::Params> expenses;
  for (int i = 0; i < kExpenses; ++i) {
    auto at = tavelo::iso_utc(start + kYear / kExpenses * i);
    // Amounts cycle through 40 values, 500 to 4,400.
    expenses.push_back({org, 500.0 + i % 40 * 100, at, at, at});
  }
  tavelo::bench::insert_rows(
      db,
      {"INSERT INTO expenses (organization_id, amount, date, created_at, updated_at) VALUES ",
       "(?, ?, ?, ?, ?)", ""},
      expenses);
}

struct Latencies {
  std::vector<double> ms;
  // `p` is a fraction, 0.5 for the median and 0.99 for p99.
  double at(double p) const { return tavelo::bench::percentile(ms, p); }
};

// Runs `work` one call after the other, so a sample never includes waiting behind another read. An
// exception from `work` ends the whole measurement and no partial result is returned.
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

void report(const std::string& what, const Latencies& run) {
  std::printf("%-40s p50 %8.2f ms   p99 %8.2f ms\n", what.c_str(), run.at(0.50), run.at(0.99));
}

}  // namespace

int main(int argc, char** argv) try {
  auto options = tavelo::bench::parse_options(argc, argv);
  int reads = options.number(0, 100);
  tavelo::bench::Figures figures(options.figures);
  tavelo::bench::BenchService service(options.database);
  auto account = tavelo::testing::sign_up(service.process(), "ringkasan@contoh.id");
  auto org = tavelo::bench::create_store(service.process(), account.token, "Toko ringkasan");
  // Taken once, so the seeded year and the month asked for below are measured from the same
  // instant.
  auto now = std::chrono::system_clock::now();
  auto db = service.connect();
  seed(*db, org, now);
  service.settle(*db);

  // The range ends on the day 30 days ago and starts on the first of that day's month: if that day
  // is the 17th, it covers the 1st to the 17th. It thus lies inside the seeded year. The first 10
  // characters of the timestamp are the date, the first 8 the year and month with their trailing
  // dash.
  auto month_end = tavelo::iso_utc(now - std::chrono::hours(24 * 30)).substr(0, 10);
  auto month_start = month_end.substr(0, 8) + "01";
  auto client = service.process().api();
  auto headers = tavelo::testing::bearer(account.token, org);
  // Builds the request to be timed. `query` is captured by value because the returned closure
  // outlives this call's parameter, while `client` and `headers` live in main and are shared by
  // reference. A missing answer or a status other than 200 throws, so failed reads never count as
  // fast ones.
  auto summary = [&](const std::string& query) {
    return [&, query] {
      auto res = client.Get("/summary?utc_offset=420" + query, headers);
      if (!res || res->status != 200) throw std::runtime_error("summary failed");
    };
  };
  // Prepared once, outside the timed loop. Leaving out voided sales makes it total 95,000 of the
  // 100,000.
  auto scan = db->prepare(
      "SELECT COUNT(*), SUM(total_amount), SUM(profit) FROM transactions "
      "WHERE organization_id = ? AND voided_at IS NULL");

  auto backend = service.backend();
  std::printf("%s: summary at %d sales and %d expenses, %d reads each\n", backend.c_str(), kSales,
              kExpenses, reads);
  auto bare = time_each(reads, [&] { scan->run({org}); });
  auto all = time_each(reads, summary(""));
  auto month = time_each(reads, summary("&start_date=" + month_start + "&end_date=" + month_end));
  report("bare " + backend + " total of all sales", bare);
  report("GET /summary (Semua)", all);
  report("GET /summary (one month)", month);
  // Both medians come from the same run on the same data, so the ratio says how many bare scans
  // one all-time summary costs: 2.0 would be twice the scan.
  std::printf("Semua / bare p50: %.1f\n", all.at(0.5) / bare.at(0.5));
  figures.add("summary: bare total of all sales, p50 ms", bare.at(0.5));
  figures.add("summary: Semua, p50 ms", all.at(0.5));
  figures.add("summary: Semua, p99 ms", all.at(0.99));
  figures.add("summary: one month, p50 ms", month.at(0.5));
  figures.add("summary: Semua / bare p50", all.at(0.5) / bare.at(0.5));
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "service_summary_bench: %s\n", e.what());
  return 1;
}
