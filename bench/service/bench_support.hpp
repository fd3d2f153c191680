#pragma once

// What the service benchmarks share: plain SQLite access to the service's database file (to
// seed rows far faster than through the API, and for the bare baselines), latency
// percentiles and store creation through the real service.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "service_process.hpp"

namespace tavelo::bench {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Throws with SQLite's message when `sql` fails.
void exec(sqlite3* db, const std::string& sql);

// WAL, synchronous=FULL and foreign keys, as the service opens its own connections.
Db open_durable(const std::filesystem::path& file);

// One prepared statement; `run` steps it once and resets it for the next bindings.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  void run();
};

// The `p` quantile (0.5 for the median) of `values`, nearest rank.
double percentile(std::vector<double> values, double p);

// A new store of the signed-in account; returns its id.
std::string create_store(const testing::ServiceProcess& service, const std::string& token,
                         const std::string& name);

}  // namespace tavelo::bench
