#pragma once

// A plain connection to the service's database, beside the service: on SQLite through the
// sqlite3 library, on PostgreSQL through libpq, with none of the service's own storage layer in
// between. The benchmarks seed rows with it (far faster than through the API) and measure the
// bare baselines with it. SQL is written once with "?" placeholders for both.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace tavelo::bench {

// A prepared statement; `run` answers the first column of each row as integers (ids, counts).
class BareStatement {
 public:
  virtual ~BareStatement() = default;
  virtual std::vector<std::int64_t> run(const db::Params& params) = 0;
};

class BareConnection {
 public:
  virtual ~BareConnection() = default;
  // Several statements without parameters; throws with the database's message.
  virtual void exec(const std::string& sql) = 0;
  // Opens a transaction that writes at once, as a sale's does.
  virtual void begin_write() = 0;
  virtual std::unique_ptr<BareStatement> prepare(const std::string& sql) = 0;
  // Prepares, runs once and discards.
  std::vector<std::int64_t> query(const std::string& sql, const db::Params& params = {});
};

// SQLite with WAL, synchronous=FULL and foreign keys, as the service opens its own connections.
std::unique_ptr<BareConnection> connect_sqlite(const std::filesystem::path& file);

// PostgreSQL with synchronous commit on, whatever the cluster's default.
std::unique_ptr<BareConnection> connect_postgres(const std::string& url);

}  // namespace tavelo::bench
