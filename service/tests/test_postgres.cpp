/*
 * Makes, finds and drops databases on the cluster behind TAVELO_TEST_POSTGRES. Each administrative
 * call reads the variable again and opens a connection of its own, which the Conn owner closes on
 * return or throw. A database's URL is the admin URL with its last part swapped for the database's
 * name.
 */
#include "test_postgres.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace tavelo::testing {
namespace {

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Conn admin_connection() {
  auto url = test_postgres_url();
  if (url.empty()) throw std::runtime_error("TAVELO_TEST_POSTGRES is not set");
  // Owned before the status check, since libpq wants PQfinish on a failed connection too. The
  // error text is copied into the exception before the connection goes.
  Conn conn(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw std::runtime_error("cannot reach the test cluster: " +
                             std::string(PQerrorMessage(conn.get())));
  }
  return conn;
}

std::string url_of(const std::string& name) {
  auto admin = test_postgres_url();
  // Replaces what follows the last slash, so that slash has to be the one before the database
  // name.
  return admin.substr(0, admin.rfind('/') + 1) + name;
}

}  // namespace

std::string test_postgres_url() {
  const char* given = std::getenv("TAVELO_TEST_POSTGRES");
  if (given == nullptr || *given == '\0') return "";
  std::string value = given;
  if (value.starts_with("postgresql://") || value.starts_with("postgres://")) return value;
  // A file written when the cluster started: its port is chosen then.
  std::ifstream file(value);
  std::string url;
  if (!std::getline(file, url) || url.empty()) {
    throw std::runtime_error("TAVELO_TEST_POSTGRES names no readable URL: " + value);
  }
  return url;
}

void run_as_admin(const std::string& sql) {
  auto conn = admin_connection();
  Result result(PQexec(conn.get(), sql.c_str()), &PQclear);
  auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
  }
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The process id keeps parallel test processes apart, the counter separates objects within one
  // process, and the random part covers a process id that comes round again.
  name_ = "tavelo_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" +
          std::to_string(random() % 1000000);
  run_as_admin("CREATE DATABASE " + name_);
  url_ = url_of(name_);
}

TestDatabase::~TestDatabase() {
  try {
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    run_as_admin("DROP DATABASE " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // Left for the cluster's removal after the run.
  }
}

std::string named_test_database(const std::string& name) {
  auto conn = admin_connection();
  const char* values[] = {name.c_str()};
  Result found(PQexecParams(conn.get(), "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                            values, nullptr, nullptr, 0),
               &PQclear);
  if (PQresultStatus(found.get()) != PGRES_TUPLES_OK) {
    throw std::runtime_error("cannot list the test cluster's databases: " +
                             std::string(PQresultErrorMessage(found.get())));
  }
  // The name goes in unquoted, which folds it to lower case, while the lookup above compares it
  // exactly, so it has to be a plain lower-case identifier.
  if (PQntuples(found.get()) == 0) run_as_admin("CREATE DATABASE " + name);
  return url_of(name);
}

}  // namespace tavelo::testing
