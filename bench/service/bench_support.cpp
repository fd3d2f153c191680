#include "bench_support.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavelo::bench {

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error("SQLite: " + error + " in " + sql);
  }
}

Db open_durable(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) throw std::runtime_error("cannot open db");
  Db db(raw);
  sqlite3_busy_timeout(raw, 10000);
  exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  return db;
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt); }

void Statement::run() {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error("step failed");
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) throw std::runtime_error("no values to take a percentile of");
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

std::string create_store(const testing::ServiceProcess& service, const std::string& token,
                         const std::string& name) {
  auto res = service.api().Post("/organizations", testing::bearer(token),
                                testing::Json({{"name", name}}).dump(), "application/json");
  if (!res || res->status != 201) throw std::runtime_error("cannot create a store");
  return testing::Json::parse(res->body)["id"];
}

}  // namespace tavelo::bench
