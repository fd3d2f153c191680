#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "db/database.hpp"
#include "test_postgres.hpp"

namespace tavelo::testing {

using Json = nlohmann::json;

class ServiceProcess;

// Starts a service on the data (directory and database) of one already running.
struct SameDataAs {
  const ServiceProcess& service;
};

// The real tavelo-service binary on loopback, with free ports and a fresh data directory.
// Stopped with SIGTERM (and waited for) when destroyed.
//
// With TAVELO_TEST_POSTGRES set (an admin URL of a throw-away cluster, or a file holding one)
// each service gets a fresh PostgreSQL database of that cluster instead of the SQLite file.
// A service given its own --data-dir gets the database named after that directory, so that a
// restart on the same directory finds the same data; the test then owns both, as it owns the
// directory.
class ServiceProcess {
 public:
  explicit ServiceProcess(std::vector<std::string> extra_args = {});
  ServiceProcess(SameDataAs other, std::vector<std::string> extra_args = {});
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  pid_t pid() const { return pid_; }
  int api_port() const { return api_port_; }
  int web_port() const { return web_port_; }
  std::string api_origin() const { return "http://127.0.0.1:" + std::to_string(api_port_); }
  std::string web_origin() const { return "http://127.0.0.1:" + std::to_string(web_port_); }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& web_root() const { return web_root_; }
  // The PostgreSQL database's URL; empty when the service runs on SQLite.
  const std::string& database_url() const { return database_url_; }

  // A second way into the service's database, for looking at what it stored.
  std::unique_ptr<db::Database> open_database() const;

  httplib::Client api() const;
  httplib::Client web() const;

  // Sends SIGTERM and returns the exit status (as from waitpid).
  int terminate();

 private:
  void start(std::vector<std::string> extra_args);

  pid_t pid_ = -1;
  int api_port_ = 0;
  int web_port_ = 0;
  std::filesystem::path base_;  // removed when destroyed
  std::filesystem::path data_dir_;
  std::filesystem::path web_root_;
  std::string database_url_;
  // Made for this service and those started on its data; dropped after the last of them.
  std::shared_ptr<TestDatabase> database_;
};

// A client of a loopback port as our own clients talk: Nagle's algorithm off, 30 s read time-out.
httplib::Client loopback_client(int port);

// A signed-up account on the API origin.
struct Account {
  std::string id;
  std::string email;
  std::string token;
};

// Signs a new account up through POST /auth/sign-up/email.
Account sign_up(const ServiceProcess& service, const std::string& email,
                const std::string& password = "rahasia-sekali");

httplib::Headers bearer(const std::string& token);
httplib::Headers bearer(const std::string& token, const std::string& organization_id);

// Parses a response body as JSON (null when empty or not JSON).
Json body_of(const httplib::Result& result);

// Runs one SQL query with no parameters on the service's database and returns the first
// column of its first row as an integer (for counting rows in tests).
std::int64_t count_rows(const ServiceProcess& service, const std::string& sql);
// Runs one SQL statement without parameters on the service's database.
void execute_sql(const ServiceProcess& service, const std::string& sql);

// What the request answered and how long it took; the time is only ever checked as a lower
// bound, which the service's own wait guarantees whatever the machine's load.
template <typename F>
auto timed(F&& request) {
  auto start = std::chrono::steady_clock::now();
  auto answer = request();
  return std::pair{std::move(answer), std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)};
}

// A unique e-mail address for one test.
std::string fresh_email(const std::string& hint);

}  // namespace tavelo::testing
