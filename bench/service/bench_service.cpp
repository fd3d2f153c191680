#include "bench_service.hpp"

#include <cstdlib>

namespace tavelo::bench {

BenchService::BenchService(const std::string& database) {
  // The service tests' runner gives each service a fresh database of the cluster named here,
  // dropped again with the service.
  if (database == "sqlite") {
    unsetenv("TAVELO_TEST_POSTGRES");
  } else {
    setenv("TAVELO_TEST_POSTGRES", database.c_str(), 1);
  }
  process_ = std::make_unique<testing::ServiceProcess>();
}

std::unique_ptr<BareConnection> BenchService::connect() const {
  if (postgres()) return connect_postgres(process_->database_url());
  return connect_sqlite(process_->data_dir() / "tavelo.sqlite3");
}

void BenchService::settle(BareConnection& db) const {
  if (postgres()) db.exec("VACUUM ANALYZE");
}

}  // namespace tavelo::bench
