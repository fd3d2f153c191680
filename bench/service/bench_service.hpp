#pragma once

// The real service on its own fresh database of the backend a benchmark was asked for, with a
// plain connection to that database beside it.

#include <memory>
#include <string>

#include "bare_connection.hpp"
#include "service_process.hpp"

namespace tavelo::bench {

class BenchService {
 public:
  // "sqlite" or a PostgreSQL admin URL (see Options::database).
  explicit BenchService(const std::string& database);
  const testing::ServiceProcess& process() const { return *process_; }
  std::unique_ptr<BareConnection> connect() const;
  std::string backend() const { return postgres() ? "PostgreSQL" : "SQLite"; }
  // After seeding through `db`: a living PostgreSQL database has autovacuum's planner
  // statistics and visibility maps; right after seeding they would be made while the reads are
  // timed, and weigh on whichever read they meet. SQLite gathers no statistics of its own.
  void settle(BareConnection& db) const;

 private:
  bool postgres() const { return !process_->database_url().empty(); }
  std::unique_ptr<testing::ServiceProcess> process_;
};

}  // namespace tavelo::bench
