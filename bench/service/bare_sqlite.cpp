#include <sqlite3.h>

#include <stdexcept>
#include <type_traits>
#include <variant>

#include "bare_connection.hpp"
#include "db/sqlite_database.hpp"

namespace tavelo::bench {
namespace {

// The v2 close accepts a handle with unfinalized statements and puts off the real close until the
// last of them is finalized.
struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

class SqliteStatement : public BareStatement {
 public:
  SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
    // Only the first statement in `sql` is compiled. On failure `stmt_` stays null, so throwing
    // here leaves nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error("SQLite: " + std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
  }
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  std::vector<std::int64_t> run(const db::Params& params) override {
    // SQLite numbers its parameters from 1, hence the shift.
    for (int i = 0; i < static_cast<int>(params.size()); ++i) bind(i + 1, params[i]);
    std::vector<std::int64_t> firsts;
    int rc;
    // Steps through every row even if the caller wants one, so the statement runs to completion. A
    // NULL in the first column reads as 0.
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
      firsts.push_back(sqlite3_column_int64(stmt_, 0));
    // Reset comes before the error check, so a failed run also leaves the statement ready to be
    // bound again and holding no locks of its own.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_DONE) throw std::runtime_error("SQLite: " + std::string(sqlite3_errmsg(db_)));
    return firsts;
  }

 private:
  void bind(int at, const db::Value& value) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            sqlite3_bind_null(stmt_, at);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            sqlite3_bind_int64(stmt_, at, v);
          } else if constexpr (std::is_same_v<T, double>) {
            sqlite3_bind_double(stmt_, at, v);
          } else if constexpr (std::is_same_v<T, db::Bytes>) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on how
            // long `v` lives.
            sqlite3_bind_blob(stmt_, at, v.data.data(), static_cast<int>(v.data.size()),
                              SQLITE_TRANSIENT);
          } else {
            sqlite3_bind_text(stmt_, at, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
          }
        },
        value);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection : public BareConnection {
 public:
  explicit SqliteConnection(const std::filesystem::path& file) {
    // The floor gets the service's own memory setting, so that it measures SQLite, not it.
    db::use_lean_page_caches();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open(file.c_str(), &raw);
    // sqlite3_open usually yields a handle even when it fails, so it is owned before `rc` is
    // checked.
    db_.reset(raw);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    sqlite3_busy_timeout(raw, 10000);
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  }

  void exec(const std::string& sql) override {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // The message is SQLite's allocation: it is copied before being freed, and freed before the
      // throw.
      std::string error = message != nullptr ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error("SQLite: " + error + " in " + sql);
    }
  }

  // IMMEDIATE takes the write lock up front, so a writer waits at BEGIN rather than failing
  // half way through.
  void begin_write() override { exec("BEGIN IMMEDIATE"); }

  std::unique_ptr<BareStatement> prepare(const std::string& sql) override {
    return std::make_unique<SqliteStatement>(db_.get(), sql);
  }

 private:
  std::unique_ptr<sqlite3, DbCloser> db_;
};

}  // namespace

// The temporary statement lives until `run` has returned its integers, then is destroyed.
std::vector<std::int64_t> BareConnection::query(const std::string& sql, const db::Params& params) {
  return prepare(sql)->run(params);
}

std::unique_ptr<BareConnection> connect_sqlite(const std::filesystem::path& file) {
  return std::make_unique<SqliteConnection>(file);
}

}  // namespace tavelo::bench
