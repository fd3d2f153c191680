/*
 * Runs each unit of work inside a SQLite transaction, on connections that keep their prepared
 * statements. run() gives a read its own pooled connection, while a write takes its turn, joins or
 * begins the group's transaction and works inside a savepoint. Both hand the callback a
 * SqliteConnection, which finds or prepares a statement, binds, steps and resets it. The
 * callback's answer decides between keeping and undoing; errors travel back as strings, and
 * exceptions are rethrown after the undo. end_group() puts the connection back in writer_ for the
 * next begin_group().
 */
#include "db/sqlite_database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "db/statement_cache.hpp"

namespace tavelo::db {
namespace {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Another process holding the write lock longer than this makes the transaction fail.
constexpr int kBusyTimeoutMs = 10000;
// Sleeps between tries while another process writes, as SQLite's own busy timeout spaces them.
constexpr int kBusySleepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

struct StatementCloser {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// A kept statement in use: reset and its parameters cleared when the use ends, however it ends.
struct StatementResetter {
  // Without the reset, a SELECT left before its last row would hold its read open past the
  // transaction's end. Clearing the bindings frees SQLite's copies of the parameters while the
  // statement sits in the cache.
  void operator()(sqlite3_stmt* stmt) const {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};
using StatementInUse = std::unique_ptr<sqlite3_stmt, StatementResetter>;

// Reads the connection's latest error, so call it before anything else runs on `db`.
std::string failure(sqlite3* db, std::string_view what) {
  return std::string(what) + ": " + sqlite3_errmsg(db);
}

// Runs one or more statements separated by semicolons and stops at the first that fails. The
// string copy supplies the terminating zero that sqlite3_exec needs and a string_view does not
// promise.
std::expected<void, std::string> exec(sqlite3* db, std::string_view sql) {
  std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message != nullptr ? message : "unknown SQLite failure";
    sqlite3_free(message);
    return std::unexpected("SQLite: " + error);
  }
  return {};
}

}  // namespace

struct SqliteSession {
  // Declared first so that it closes last, after every statement prepared on it.
  std::unique_ptr<sqlite3, ConnectionCloser> db;
  StatementCache<Statement> statements;
};

// Defined here because SqliteSession is complete only in this file; the header merely declares it.
void SqliteCloser::operator()(SqliteSession* session) const { delete session; }

namespace {

// Borrows the session for one run() call and owns nothing, so the session must outlive it.
class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(SqliteSession& session) : session_(session), db_(session.db.get()) {}

  std::expected<Rows, std::string> query(std::string_view sql, const Params& params) override {
    auto stmt = prepare(sql, params);
    if (!stmt) return std::unexpected(stmt.error());
    Rows rows;
    std::shared_ptr<std::vector<std::string>> columns;
    while (true) {
      int rc = sqlite3_step(stmt->get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return std::unexpected(failure(db_, "step"));
      int count = sqlite3_column_count(stmt->get());
      // The names are read once, at the first row, and shared by all rows; a result without rows
      // never builds them.
      if (!columns) {
        columns = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < count; ++i) columns->emplace_back(sqlite3_column_name(stmt->get(), i));
      }
      std::vector<Value> values;
      values.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) values.push_back(column(stmt->get(), i));
      rows.emplace_back(columns, std::move(values));
    }
    return rows;
  }

  std::expected<std::int64_t, std::string> execute(std::string_view sql,
                                                   const Params& params) override {
    auto stmt = prepare(sql, params);
    if (!stmt) return std::unexpected(stmt.error());
    int rc;
    // Steps past any rows, such as those of a RETURNING clause, because the statement has finished
    // only at SQLITE_DONE.
    while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return std::unexpected(failure(db_, "step"));
    // Counts the rows the statement changed itself, not those changed by triggers it fired.
    return sqlite3_changes64(db_);
  }

  std::expected<void, std::string> execute_script(std::string_view sql) override {
    return exec(db_, sql);
  }

 private:
  std::expected<sqlite3_stmt*, std::string> prepared(std::string_view sql) {
    if (auto* kept = session_.statements.find(sql)) return kept->get();
    sqlite3_stmt* raw = nullptr;
    // The length is passed because `sql` need not end in a zero. With no tail pointer given, text
    // after the first statement is ignored; execute_script() is the way to run several.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &raw, nullptr) != SQLITE_OK) {
      return std::unexpected(failure(db_, "prepare"));
    }
    // The returned pointer stays good until the cache pushes the statement out. A statement that
    // made room is finalized here, when the discarded result is destroyed.
    return session_.statements.keep(std::string(sql), Statement(raw)).first->get();
  }

  std::expected<StatementInUse, std::string> prepare(std::string_view sql, const Params& params) {
    auto kept = prepared(sql);
    if (!kept) return std::unexpected(kept.error());
    sqlite3_stmt* raw = *kept;
    // Takes charge before the checks below, so that a wrong count or a failed bind also leaves the
    // kept statement reset for its next use.
    StatementInUse stmt(raw);
    // SQLite would treat a parameter left unbound as NULL without an error, so a short list must
    // be refused here.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(raw)) != params.size()) {
      return std::unexpected("parameter count does not match the statement: " + std::string(sql));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1: params[0] binds to index 1.
      int index = static_cast<int>(i) + 1;
      int rc = std::visit(
          [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return sqlite3_bind_null(raw, index);
            if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(raw, index, v);
            if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(raw, index, v);
            if constexpr (std::is_same_v<T, std::string>)
              return sqlite3_bind_text64(raw, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            if constexpr (std::is_same_v<T, Bytes>)
              return sqlite3_bind_blob64(raw, index, v.data.data(), v.data.size(),
                                         SQLITE_TRANSIENT);
          },
          params[i]);
      if (rc != SQLITE_OK) return std::unexpected(failure(db_, "bind"));
    }
    return stmt;
  }

  static Value column(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
      case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
      case SQLITE_NULL:
        return std::monostate{};
      case SQLITE_BLOB: {
        // SQLite returns a null pointer for a blob of zero length, and a std::string must not be
        // built from null.
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return Bytes{std::string(blob != nullptr ? blob : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))};
      }
      default: {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its size. Using the count keeps zero bytes inside the text.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return std::string(bytes != nullptr ? bytes : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
      }
    }
  }

  SqliteSession& session_;
  sqlite3* db_;
};

}  // namespace

// The checkpointer is given file_, not `file`, which has been moved from by then; this relies on
// file_ being declared first.
SqliteDatabase::SqliteDatabase(std::filesystem::path file)
    : file_(std::move(file)), checkpointer_(file_) {}

void use_lean_page_caches() {
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

std::expected<std::unique_ptr<SqliteDatabase>, std::string> SqliteDatabase::open(
    std::filesystem::path file) {
  use_lean_page_caches();
  auto db = std::make_unique<SqliteDatabase>(std::move(file));
  auto first = db->connect();
  if (!first) return std::unexpected(first.error());
  // WAL mode is stored in the database file, so setting it on the first connection is enough and
  // connect() does not repeat it.
  if (auto wal = exec((*first)->db.get(), "PRAGMA journal_mode=WAL;"); !wal) {
    return std::unexpected(wal.error());
  }
  db->give_back(std::move(*first));
  return db;
}

// SQLite passes how often it has already called for the same lock, and the time slept is worked
// out from that. The twelve listed sleeps add up to 328 ms, then each lasts 100 ms: attempt 108
// has slept 9928 ms and sleeps the last 72, and attempt 109 returns 0, which makes SQLite report
// the file as busy.
int SqliteDatabase::wait_when_busy(void* self, int attempt) {
  ++static_cast<SqliteDatabase*>(self)->busy_waits_;
  constexpr int kSteps = static_cast<int>(std::size(kBusySleepsMs));
  int slept = 0;
  for (int i = 0; i < std::min(attempt, kSteps); ++i) slept += kBusySleepsMs[i];
  if (attempt >= kSteps) slept += (attempt - kSteps) * kBusySleepsMs[kSteps - 1];
  if (slept >= kBusyTimeoutMs) return 0;
  int sleep = kBusySleepsMs[std::min(attempt, kSteps - 1)];
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(sleep, kBusyTimeoutMs - slept)));
  return 1;
}

std::expected<SqliteHandle, std::string> SqliteDatabase::connect() {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file_.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can hand out a connection even when opening fails, and it must still be closed, so the
  // handle takes it before `rc` is checked.
  SqliteHandle handle(new SqliteSession{std::unique_ptr<sqlite3, ConnectionCloser>(raw), {}});
  if (rc != SQLITE_OK) {
    return std::unexpected("cannot open " + file_.string() + ": " +
                           (raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"));
  }
  sqlite3_busy_handler(raw, &SqliteDatabase::wait_when_busy, this);
  checkpointer_.watch(raw);
  if (auto pragmas = exec(raw, "PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;"); !pragmas) {
    return std::unexpected(pragmas.error());
  }
  return handle;
}

// Opens another connection when none is idle instead of waiting for one.
std::expected<SqliteHandle, std::string> SqliteDatabase::borrow() {
  if (auto idle = idle_.take()) return std::move(*idle);
  return connect();
}

void SqliteDatabase::give_back(SqliteHandle handle) { idle_.keep(std::move(handle)); }

std::expected<SqliteHandle, std::string> SqliteDatabase::begin_group() {
  // writer_ is empty until the first group has run, and again while a group holds the connection.
  auto handle = writer_ ? std::expected<SqliteHandle, std::string>(std::move(writer_)) : borrow();
  if (!handle) return std::unexpected(handle.error());
  // The write lock is taken up front so that a writer never deadlocks on an upgrade.
  if (auto begun = exec((*handle)->db.get(), "BEGIN IMMEDIATE"); !begun) {
    // A failed BEGIN, for example after the busy timeout, leaves the connection usable, so it is
    // kept for the next group.
    writer_ = std::move(*handle);
    return std::unexpected(begun.error());
  }
  return handle;
}

std::expected<void, std::string> SqliteDatabase::end_group(Writers::Group& group) {
  sqlite3* db = group.handle->db.get();
  // Autocommit is off only while a transaction is open; if it is back on, SQLite has already
  // rolled the group's work back.
  auto ended = sqlite3_get_autocommit(db) == 0
                   ? exec(db, "COMMIT")
                   : std::expected<void, std::string>(
                         std::unexpected("SQLite: the transaction was rolled back by a failure"));
  if (ended) {
    ++commits_;
  } else {
    (void)exec(db, "ROLLBACK");
  }
  writer_ = std::move(group.handle);
  return ended;
}

std::expected<void, std::string> SqliteDatabase::run(Access access,
                                                     const std::function<bool(Connection&)>& work) {
  if (access == Access::read) {
    auto handle = borrow();
    if (!handle) return std::unexpected(handle.error());
    sqlite3* db = (*handle)->db.get();
    if (auto begun = exec(db, "BEGIN"); !begun) return std::unexpected(begun.error());
    SqliteConnection connection(**handle);
    bool keep = false;
    try {
      keep = work(connection);
    } catch (...) {
      (void)exec(db, "ROLLBACK");
      give_back(std::move(*handle));
      throw;
    }
    // A COMMIT that fails can leave the transaction open, and the next borrower's BEGIN would then
    // fail, hence the ROLLBACK before the connection goes back.
    auto ended = exec(db, keep ? "COMMIT" : "ROLLBACK");
    if (!ended) (void)exec(db, "ROLLBACK");
    give_back(std::move(*handle));
    return ended;
  }

  auto turn = writers_.take_turn();
  auto joined = writers_.join([this] { return begin_group(); });
  if (!joined) return std::unexpected(joined.error());
  auto group = std::move(*joined);
  sqlite3* db = group->handle->db.get();
  auto finish_group = [&](bool wait_for_commit) {
    // Some failures (a full disk, an I/O error) end the whole transaction on their own; what
    // the group wrote is gone and it must not be reported as committed.
    bool intact = sqlite3_get_autocommit(db) == 0;
    // The state above is read before leave(), because afterwards another writer may be using the
    // connection.
    return writers_.leave(turn, *group, intact, wait_for_commit,
                          [this](Writers::Group& ending) { return end_group(ending); });
  };
  if (auto saved = exec(db, "SAVEPOINT writer"); !saved) {
    (void)finish_group(false);
    return std::unexpected(saved.error());
  }
  SqliteConnection connection(*group->handle);
  bool keep = false;
  try {
    keep = work(connection);
  } catch (...) {
    (void)exec(db, "ROLLBACK TO writer");
    (void)exec(db, "RELEASE writer");
    (void)finish_group(false);
    throw;
  }
  // ROLLBACK TO undoes the work but leaves the savepoint in place, so the RELEASE below is needed
  // either way.
  if (!keep) (void)exec(db, "ROLLBACK TO writer");
  auto released = exec(db, "RELEASE writer");
  if (!released) {
    // A writer told of a failure must leave nothing for the group's COMMIT to store.
    (void)exec(db, "ROLLBACK TO writer");
    (void)exec(db, "RELEASE writer");
  }
  // Work rolled back has nothing to wait for; the group is still committed by someone.
  auto finished = finish_group(keep && released.has_value());
  // The writer's own failure is reported ahead of the group's result.
  if (!released) return released;
  return finished;
}

}  // namespace tavelo::db
