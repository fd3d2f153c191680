#pragma once

// The real service on its own fresh database of the backend a benchmark was asked for, with a
// plain connection to that database beside it.

#include <memory>
#include <optional>
#include <string>

#include "bare_connection.hpp"
#include "service_process.hpp"

namespace tavelo::bench {

// A new, empty database in the cluster of `url`, dropped again when destroyed.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(const std::string& url);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;
  const std::string& url() const { return url_; }

 private:
  std::string admin_url_;
  std::string name_;
  std::string url_;
};

// `url` naming the database `name` instead of its own, everything else kept.
std::string with_database(const std::string& url, const std::string& name);

class BenchService {
 public:
  // "sqlite" or a PostgreSQL URL (see Options::database).
  explicit BenchService(const std::string& database);
  const testing::ServiceProcess& process() const { return *process_; }
  std::unique_ptr<BareConnection> connect() const;
  std::string backend() const { return scratch_ ? "PostgreSQL" : "SQLite"; }

 private:
  // Declared first so that the service has stopped before its database is dropped.
  std::optional<ScratchDatabase> scratch_;
  std::unique_ptr<testing::ServiceProcess> process_;
};

}  // namespace tavelo::bench
