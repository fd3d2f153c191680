#include "service_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>

#include "db/postgres_database.hpp"
#include "db/sqlite_database.hpp"
#include "test_postgres.hpp"

extern char** environ;

namespace tavelo::testing {
namespace {

std::filesystem::path make_temp_dir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string read_line(int fd) {
  std::string line;
  char ch;
  while (read(fd, &ch, 1) == 1) {
    if (ch == '\n') break;
    line.push_back(ch);
  }
  return line;
}

std::string hex(std::uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i, value >>= 4) out.insert(out.begin(), digits[value & 15]);
  return out;
}

// The --data-dir a test gave, if any.
std::optional<std::string> given_data_dir(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--data-dir") return args[i + 1];
  }
  return std::nullopt;
}

}  // namespace

ServiceProcess::ServiceProcess(std::vector<std::string> extra_args) {
  base_ = make_temp_dir("tavelo-service-test-");
  data_dir_ = given_data_dir(extra_args).value_or((base_ / "data").string());
  if (!test_postgres_url().empty()) {
    if (auto dir = given_data_dir(extra_args)) {
      database_url_ = named_test_database("tavelo_dir_" + hex(std::hash<std::string>{}(*dir)));
    } else {
      database_ = std::make_shared<TestDatabase>();
      database_url_ = database_->url();
    }
  }
  start(std::move(extra_args));
}

ServiceProcess::ServiceProcess(SameDataAs other, std::vector<std::string> extra_args)
    : data_dir_(other.service.data_dir_),
      database_url_(other.service.database_url_),
      database_(other.service.database_) {
  base_ = make_temp_dir("tavelo-service-test-");
  start(std::move(extra_args));
}

void ServiceProcess::start(std::vector<std::string> extra_args) {
  web_root_ = base_ / "web";
  std::filesystem::create_directories(web_root_ / "assets");
  std::ofstream(web_root_ / "index.html") << "<!doctype html><title>Tavelo</title>";
  std::ofstream(web_root_ / "assets" / "app.js") << "console.log('tavelo');";
  std::ofstream(base_ / "outside.txt") << "not for the web";

  std::vector<std::string> args = {TAVELO_SERVICE_BIN, "--api-port", "0",
                                   "--web-port",       "0",          "--data-dir",
                                   data_dir_.string(), "--web-root", web_root_.string()};
  if (!database_url_.empty()) {
    args.push_back("--database");
    args.push_back(database_url_);
  }
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + args[0]);
  }
  auto line = read_line(out[0]);
  close(out[0]);
  std::smatch m;
  static const std::regex kListening(
      R"(tavelo-service listening api=http://127\.0\.0\.1:(\d+) web=http://127\.0\.0\.1:(\d+))");
  if (!std::regex_match(line, m, kListening)) {
    terminate();
    throw std::runtime_error("unexpected start line: " + line);
  }
  api_port_ = std::stoi(m[1]);
  web_port_ = std::stoi(m[2]);
}

ServiceProcess::~ServiceProcess() {
  terminate();
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

int ServiceProcess::terminate() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

std::unique_ptr<db::Database> ServiceProcess::open_database() const {
  if (!database_url_.empty()) {
    auto db = db::PostgresDatabase::open(database_url_);
    if (!db) throw std::runtime_error(db.error());
    return std::move(*db);
  }
  auto db = db::SqliteDatabase::open(data_dir_ / "tavelo.sqlite3");
  if (!db) throw std::runtime_error(db.error());
  return std::move(*db);
}

httplib::Client ServiceProcess::api() const { return loopback_client(api_port_); }

httplib::Client ServiceProcess::web() const { return loopback_client(web_port_); }

httplib::Client loopback_client(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  // A request's head and body go out as separate writes; without this the body of a request on
  // a kept-alive connection waits for the service's delayed acknowledgement.
  client.set_tcp_nodelay(true);
  return client;
}

Account sign_up(const ServiceProcess& service, const std::string& email,
                const std::string& password) {
  auto client = service.api();
  Json body = {{"name", "Uji"}, {"email", email}, {"password", password}};
  auto res = client.Post("/auth/sign-up/email", body.dump(), "application/json");
  if (!res || res->status != 200) {
    throw std::runtime_error("sign-up failed for " + email +
                             (res ? ": " + std::to_string(res->status) + " " + res->body : ""));
  }
  auto answer = Json::parse(res->body);
  return Account{answer["user"]["id"], email, answer["token"]};
}

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

httplib::Headers bearer(const std::string& token, const std::string& organization_id) {
  return {{"Authorization", "Bearer " + token}, {"X-Tavelo-Organization", organization_id}};
}

Json body_of(const httplib::Result& result) {
  if (!result) return nullptr;
  auto parsed = Json::parse(result->body, nullptr, false);
  return parsed.is_discarded() ? Json(nullptr) : parsed;
}

std::string fresh_email(const std::string& hint) {
  static std::atomic<int> counter{0};
  return hint + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "@contoh.id";
}

std::int64_t count_rows(const ServiceProcess& service, const std::string& sql) {
  auto db = service.open_database();
  // A scalar subquery names its one column alike on every database.
  auto count = db::transact(
      *db, db::Access::read, [&](db::Connection& c) -> std::expected<std::int64_t, std::string> {
        auto rows = c.query("SELECT (" + sql + ") AS n");
        if (!rows) return std::unexpected(rows.error());
        return rows->empty() ? -1 : rows->front().optional_integer("n").value_or(-1);
      });
  if (!count) throw std::runtime_error(count.error());
  return *count;
}

void execute_sql(const ServiceProcess& service, const std::string& sql) {
  auto db = service.open_database();
  auto done = db::transact(*db, db::Access::write,
                           [&](db::Connection& c) { return c.execute_script(sql); });
  if (!done) throw std::runtime_error(done.error());
}

}  // namespace tavelo::testing
