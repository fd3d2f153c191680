#include "bench_service.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace tavelo::bench {

std::string with_database(const std::string& url, const std::string& name) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) throw std::runtime_error("not a database URL: " + url);
  auto query = url.find('?', scheme + 3);
  auto end = query == std::string::npos ? url.size() : query;
  auto path = url.find('/', scheme + 3);
  if (path == std::string::npos || path > end) path = end;
  return url.substr(0, path) + "/" + name + url.substr(end);
}

ScratchDatabase::ScratchDatabase(const std::string& url) : admin_url_(url) {
  static std::atomic<int> counter{0};
  name_ = "tavelo_bench_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  connect_postgres(admin_url_)->exec("CREATE DATABASE " + name_);
  url_ = with_database(admin_url_, name_);
}

ScratchDatabase::~ScratchDatabase() {
  try {
    connect_postgres(admin_url_)->exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // A cluster gone before its benchmark ended takes the database with it.
  }
}

BenchService::BenchService(const std::string& database) {
  std::vector<std::string> args;
  if (database != "sqlite") {
    scratch_.emplace(database);
    args = {"--database", scratch_->url()};
  }
  // The service tests' own PostgreSQL wiring would choose a database of its own.
  unsetenv("TAVELO_TEST_POSTGRES");
  process_ = std::make_unique<testing::ServiceProcess>(args);
}

std::unique_ptr<BareConnection> BenchService::connect() const {
  if (scratch_) return connect_postgres(scratch_->url());
  return connect_sqlite(process_->data_dir() / "tavelo.sqlite3");
}

}  // namespace tavelo::bench
