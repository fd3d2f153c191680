#include "store/postgres_database.hpp"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include "store/postgres_placeholders.hpp"
#include "store/statement_cache.hpp"

namespace tavelo::store {
namespace {

// A transaction cancelled this many times in a row gives up with PostgreSQL's message.
constexpr int kMaxAttempts = 40;
constexpr int kMaxPauseMs = 40;

// Type OIDs of PostgreSQL's built-in types (pg_type.dat); they never change.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

struct ResultCloser {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

// A failure in which PostgreSQL gave up on the transaction to keep it serializable: running it
// again from the start can succeed.
bool is_retryable(const PGresult* result) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  if (state == nullptr) return false;
  std::string_view code(state);
  return code == "40001" || code == "40P01";
}

std::string failure_text(PGconn* conn, const PGresult* result) {
  const char* primary =
      result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string text = primary != nullptr ? primary : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "unknown failure";
  return "PostgreSQL: " + text;
}

bool succeeded(const PGresult* result) {
  auto status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), end);
}

std::int64_t to_integer(std::string_view text) {
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A numeric is a whole number when nothing but zeros follows its point (sums of integer
// columns come back as numeric).
Value numeric_value(const std::string& text) {
  auto point = text.find('.');
  bool whole =
      point == std::string::npos || text.find_first_not_of('0', point + 1) == std::string::npos;
  if (whole && text.find_first_not_of("+-0123456789.") == std::string::npos) {
    std::string_view digits(text.data(), point == std::string::npos ? text.size() : point);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc{} && end == digits.data() + digits.size()) return value;
  }
  return std::strtod(text.c_str(), nullptr);
}

// Results come as text, in which a bytea reads "\x" followed by hex digits.
Value bytes_value(const char* text) {
  std::size_t length = 0;
  unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (raw == nullptr) throw std::bad_alloc();
  Bytes bytes{std::string(reinterpret_cast<const char*>(raw), length)};
  PQfreemem(raw);
  return bytes;
}

Value column(const PGresult* result, int row, int col) {
  if (PQgetisnull(result, row, col) != 0) return std::monostate{};
  if (PQftype(result, col) == kByteaOid) return bytes_value(PQgetvalue(result, row, col));
  std::string text(PQgetvalue(result, row, col),
                   static_cast<std::size_t>(PQgetlength(result, row, col)));
  switch (PQftype(result, col)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
      return to_integer(text);
    case kFloat4Oid:
    case kFloat8Oid:
      return std::strtod(text.c_str(), nullptr);
    case kNumericOid:
      return numeric_value(text);
    case kBoolOid:
      return static_cast<std::int64_t>(text == "t" ? 1 : 0);
    default:
      return text;
  }
}

struct ConnectionCloser {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};

}  // namespace

struct PgSession {
  std::unique_ptr<PGconn, ConnectionCloser> conn;
  // The server-side name of each prepared statement, by its text and its parameters' types.
  StatementCache<std::string> statements;
  std::uint64_t prepared = 0;
  // Statements pushed out of the cache, dropped on the server before the next transaction.
  std::vector<std::string> unused;
};

void PgCloser::operator()(PgSession* session) const { delete session; }

namespace {

PGconn* raw(const PgHandle& handle) { return handle->conn.get(); }

// Drops the statements the cache let go, while no transaction is open.
void drop_unused_statements(PgSession& session) {
  for (const auto& name : session.unused) {
    Result(PQexec(session.conn.get(), ("DEALLOCATE " + name).c_str()));
  }
  session.unused.clear();
}

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(PgSession& session) : session_(session), conn_(session.conn.get()) {}

  std::expected<Rows, std::string> query(std::string_view sql, const Params& params) override {
    auto result = run(sql, params);
    if (!result) return std::unexpected(result.error());
    const PGresult* r = result->get();
    int count = PQnfields(r);
    auto columns = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < count; ++i) columns->emplace_back(PQfname(r, i));
    Rows rows;
    int tuples = PQntuples(r);
    rows.reserve(static_cast<std::size_t>(tuples));
    for (int row = 0; row < tuples; ++row) {
      std::vector<Value> values;
      values.reserve(static_cast<std::size_t>(count));
      for (int col = 0; col < count; ++col) values.push_back(column(r, row, col));
      rows.emplace_back(columns, std::move(values));
    }
    return rows;
  }

  std::expected<std::int64_t, std::string> execute(std::string_view sql,
                                                   const Params& params) override {
    auto result = run(sql, params);
    if (!result) return std::unexpected(result.error());
    return to_integer(PQcmdTuples(result->get()));
  }

  std::expected<void, std::string> execute_script(std::string_view sql) override {
    Result result(PQexec(conn_, std::string(sql).c_str()));
    if (!check(result.get())) return std::unexpected(failure_text(conn_, result.get()));
    return {};
  }

  // Whether PostgreSQL cancelled this transaction so that it must run again. The work may have
  // turned the statement's failure into an error of its own, so the connection keeps it.
  bool must_retry() const { return must_retry_; }
  const std::string& retry_reason() const { return retry_reason_; }

  // Runs statements of the transaction's frame (BEGIN, COMMIT, ROLLBACK), several in one trip
  // when separated by ";": the outcome is the first failure's, or success.
  std::expected<void, std::string> frame(const char* sql) {
    for (auto& outcome : frames(sql)) {
      if (!outcome) return outcome;
    }
    return {};
  }

  // Like frame, but with the outcome of each statement, in order; after a failure PostgreSQL
  // skips the rest, which then have none.
  std::vector<std::expected<void, std::string>> frames(const char* sql) {
    std::vector<std::expected<void, std::string>> outcomes;
    if (PQsendQuery(conn_, sql) == 0) {
      outcomes.emplace_back(std::unexpected(failure_text(conn_, nullptr)));
      return outcomes;
    }
    while (PGresult* next = PQgetResult(conn_)) {
      Result result(next);
      if (check(result.get())) {
        outcomes.emplace_back();
      } else {
        outcomes.emplace_back(std::unexpected(failure_text(conn_, result.get())));
      }
    }
    return outcomes;
  }

 private:
  bool check(const PGresult* result) {
    if (result != nullptr && succeeded(result)) return true;
    if (result != nullptr && is_retryable(result)) {
      must_retry_ = true;
      retry_reason_ = failure_text(conn_, result);
    }
    return false;
  }

  std::expected<Result, std::string> run(std::string_view sql, const Params& params) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<Oid> types(params.size(), 0);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
              texts[i] = std::to_string(v);
              types[i] = kInt8Oid;
            } else if constexpr (std::is_same_v<T, double>) {
              texts[i] = number_text(v);
              types[i] = kFloat8Oid;
            } else if constexpr (std::is_same_v<T, std::string>) {
              // Left untyped so PostgreSQL reads it as whatever its place in the statement needs.
              texts[i] = v;
            }
            if constexpr (std::is_same_v<T, Bytes>) {
              // Sent as binary: text cannot carry a NUL byte.
              values[i] = v.data.data();
              lengths[i] = static_cast<int>(v.data.size());
              formats[i] = 1;
              types[i] = kByteaOid;
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
              values[i] = texts[i].c_str();
            }
          },
          params[i]);
    }
    auto name = prepared(sql, types);
    if (!name) return std::unexpected(name.error());
    Result result(PQexecPrepared(conn_, name->c_str(), static_cast<int>(params.size()),
                                 values.data(), lengths.data(), formats.data(), 0));
    if (!check(result.get())) return std::unexpected(failure_text(conn_, result.get()));
    return result;
  }

  // The name of `sql` prepared with parameters of `types` (0 where PostgreSQL infers it), which
  // are part of the key since a statement's parameter types are fixed when it is prepared.
  std::expected<std::string, std::string> prepared(std::string_view sql,
                                                   const std::vector<Oid>& types) {
    std::string key(sql);
    key.push_back('\0');
    for (Oid type : types) key += std::to_string(type) + ",";
    if (const auto* name = session_.statements.find(key)) return *name;
    auto statement = number_placeholders(sql);
    if (!statement) return std::unexpected(statement.error());
    if (statement->parameters != types.size()) {
      return std::unexpected("parameter count does not match the statement: " + std::string(sql));
    }
    auto name = "tavelo_" + std::to_string(++session_.prepared);
    Result done(PQprepare(conn_, name.c_str(), statement->sql.c_str(),
                          static_cast<int>(types.size()), types.data()));
    if (!check(done.get())) return std::unexpected(failure_text(conn_, done.get()));
    auto [kept, pushed_out] = session_.statements.keep(std::move(key), name);
    if (pushed_out) session_.unused.push_back(std::move(*pushed_out));
    return name;
  }

  PgSession& session_;
  PGconn* conn_;
  bool must_retry_ = false;
  std::string retry_reason_;
};

// Writers take turns, across every instance on the database, as SQLite's writers do. Sales of
// one store all change that store's kept figures; run at once, all but one of them would be
// cancelled as serialization failures and retried, over and over under load. The turn is taken
// before BEGIN: a serializable transaction's snapshot is fixed by its first statement, so a
// lock taken inside it would still leave it looking at the data from before its wait.
constexpr const char* kWriterTurn = "SELECT pg_advisory_lock(7402119)";
constexpr const char* kWriterTurnOver = "SELECT pg_advisory_unlock(7402119)";
constexpr const char* kCommitAndHandBack = "COMMIT; SELECT pg_advisory_unlock(7402119)";
constexpr const char* kSpoiled =
    "PostgreSQL: the transaction was rolled back by a failed statement";

void pause_before_retry(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  int most = std::min(kMaxPauseMs, 1 + attempt * 2);
  std::uniform_int_distribution<int> pause(0, most * 1000);
  std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

}  // namespace

PostgresDatabase::PostgresDatabase(std::string url) : url_(std::move(url)) {}

std::expected<std::unique_ptr<PostgresDatabase>, std::string> PostgresDatabase::open(
    std::string url) {
  auto db = std::make_unique<PostgresDatabase>(std::move(url));
  auto first = db->connect();
  if (!first) return std::unexpected(first.error());
  db->give_back(std::move(*first), Access::read);
  return db;
}

std::expected<PgHandle, std::string> PostgresDatabase::connect() {
  // The URL goes in as "dbname" so libpq reads it as a whole connection string; the settings
  // after it always hold, the ones before it only where the URL names none. Compiling a query
  // to machine code takes longer than the service's short queries run, yet PostgreSQL does it
  // for any query it guesses to be big, such as a summary over all of a store's sales.
  const char* keys[] = {"options", "dbname", "fallback_application_name", "client_encoding",
                        nullptr};
  const char* values[] = {"-c jit=off", url_.c_str(), "tavelo-service", "UTF8", nullptr};
  std::unique_ptr<PGconn, ConnectionCloser> conn(PQconnectdbParams(keys, values, 1));
  if (!conn) return std::unexpected("PostgreSQL: out of memory");
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    return std::unexpected(failure_text(conn.get(), nullptr));
  }
  PgHandle handle(new PgSession{std::move(conn), {}, 0, {}});
  return handle;
}

std::expected<void, std::string> PostgresDatabase::exclusively(
    const std::function<std::expected<void, std::string>()>& work) {
  // Any fixed number works as long as every service uses the same one.
  constexpr const char* kLock = "SELECT pg_advisory_lock(7402118)";
  auto handle = connect();
  if (!handle) return std::unexpected(handle.error());
  Result locked(PQexec(raw(*handle), kLock));
  if (!succeeded(locked.get())) return std::unexpected(failure_text(raw(*handle), locked.get()));
  // The lock goes with the connection when the handle closes it.
  return work();
}

std::expected<PgHandle, std::string> PostgresDatabase::borrow(Access access) {
  if (access == Access::write && writer_) return std::move(writer_);
  if (auto idle = idle_.take()) return std::move(*idle);
  return connect();
}

void PostgresDatabase::give_back(PgHandle handle, Access access) {
  if (PQstatus(raw(handle)) != CONNECTION_OK || PQtransactionStatus(raw(handle)) != PQTRANS_IDLE) {
    return;
  }
  if (access == Access::write) {
    writer_ = std::move(handle);
  } else {
    idle_.keep(std::move(handle));
  }
}

void PostgresDatabase::end_writer_turn(PgHandle handle) {
  if (PQtransactionStatus(raw(handle)) == PQTRANS_IDLE) {
    // A connection whose turn could not be handed back is closed, which hands it back.
    if (Result over(PQexec(raw(handle), kWriterTurnOver)); !succeeded(over.get())) return;
  }
  give_back(std::move(handle), Access::write);
}

std::expected<PgHandle, std::string> PostgresDatabase::open_transaction(Access access) {
  // A group's transaction opens with its first writer's savepoint, in the same trip.
  const char* begin = access == Access::read
                          ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                          : "BEGIN ISOLATION LEVEL SERIALIZABLE; SAVEPOINT writer";
  for (bool fresh : {false, true}) {
    auto handle = fresh ? connect() : borrow(access);
    if (!handle) return std::unexpected(handle.error());
    drop_unused_statements(**handle);
    PostgresConnection connection(**handle);
    auto opened = access == Access::write ? connection.frame(kWriterTurn)
                                          : std::expected<void, std::string>();
    if (opened) {
      opened = connection.frame(begin);
      if (!opened && access == Access::write) {
        if (PQtransactionStatus(raw(*handle)) != PQTRANS_IDLE) (void)connection.frame("ROLLBACK");
        (void)connection.frame(kWriterTurnOver);
      }
    }
    if (opened) return handle;
    // A pooled connection the server has closed meanwhile: nothing ran, so open a new one.
    if (fresh || PQstatus(raw(*handle)) != CONNECTION_BAD) return std::unexpected(opened.error());
  }
  return std::unexpected("PostgreSQL: no connection");
}

PostgresDatabase::Attempt PostgresDatabase::read_once(
    const std::function<bool(Connection&)>& work) {
  auto handle = open_transaction(Access::read);
  if (!handle) return {std::unexpected(handle.error())};
  PostgresConnection connection(**handle);
  bool keep = false;
  try {
    keep = work(connection);
  } catch (...) {
    (void)connection.frame("ROLLBACK");
    give_back(std::move(*handle), Access::read);
    throw;
  }
  if (connection.must_retry()) {
    (void)connection.frame("ROLLBACK");
    give_back(std::move(*handle), Access::read);
    return {std::unexpected(connection.retry_reason()), true};
  }
  bool spoiled = keep && PQtransactionStatus(raw(*handle)) == PQTRANS_INERROR;
  auto ended = spoiled ? std::expected<void, std::string>(std::unexpected(kSpoiled))
                       : connection.frame(keep ? "COMMIT" : "ROLLBACK");
  if (!ended && PQtransactionStatus(raw(*handle)) != PQTRANS_IDLE) {
    (void)connection.frame("ROLLBACK");
  }
  give_back(std::move(*handle), Access::read);
  if (!ended && connection.must_retry()) return {std::unexpected(connection.retry_reason()), true};
  return {ended};
}

PostgresDatabase::Attempt PostgresDatabase::end_group(Writers::Group& group) {
  PostgresConnection connection(*group.handle);
  auto status = PQtransactionStatus(raw(group.handle));
  Attempt outcome;
  bool turn_handed_back = false;
  if (group.extra) {
    outcome = {std::unexpected(*group.extra), true};
  } else if (status == PQTRANS_INTRANS) {
    auto ended = connection.frames(kCommitAndHandBack);
    outcome.result = ended.front();
    outcome.retry = !outcome.result && connection.must_retry();
    if (outcome.result) ++commits_;
    turn_handed_back = ended.size() == 2 && ended.back().has_value();
  } else {
    // A failure that ended the whole transaction: what the group wrote is gone.
    outcome = {std::unexpected("PostgreSQL: the transaction was rolled back by a failure")};
  }
  if (PQtransactionStatus(raw(group.handle)) != PQTRANS_IDLE) (void)connection.frame("ROLLBACK");
  if (turn_handed_back) {
    give_back(std::move(group.handle), Access::write);
  } else {
    end_writer_turn(std::move(group.handle));
  }
  return outcome;
}

PostgresDatabase::Attempt PostgresDatabase::write_once(
    const std::function<bool(Connection&)>& work) {
  auto turn = writers_.take_turn();
  // The first writer's savepoint comes with the group's BEGIN. Each later writer's replaces
  // the one before, in one trip; COMMIT releases the last.
  bool first = false;
  auto joined = writers_.join([&] {
    first = true;
    return open_transaction(Access::write);
  });
  if (!joined) return {std::unexpected(joined.error())};
  auto group = std::move(*joined);
  PostgresConnection connection(*group->handle);
  auto leave = [&](bool stored) {
    if (connection.must_retry() && !group->extra) group->extra = connection.retry_reason();
    bool intact = !group->extra && PQtransactionStatus(raw(group->handle)) == PQTRANS_INTRANS;
    return writers_.leave(turn, *group, intact, stored,
                          [this](Writers::Group& ending) { return end_group(ending); });
  };
  if (!first) {
    if (auto saved = connection.frame("RELEASE SAVEPOINT writer; SAVEPOINT writer"); !saved) {
      auto left = leave(false);
      return left.retry ? left : Attempt{std::unexpected(saved.error())};
    }
  }
  bool keep = false;
  try {
    keep = work(connection);
  } catch (...) {
    (void)connection.frame("ROLLBACK TO SAVEPOINT writer");
    (void)leave(false);
    throw;
  }
  bool failed_statement = PQtransactionStatus(raw(group->handle)) == PQTRANS_INERROR;
  if ((!keep || failed_statement) && !connection.must_retry()) {
    (void)connection.frame("ROLLBACK TO SAVEPOINT writer");
  }
  auto left = leave(keep && !failed_statement);
  if (left.retry) return left;
  // PostgreSQL answers COMMIT of a transaction a failed statement spoiled with a silent
  // rollback; work that went on past such a failure must not hear that it was stored.
  if (keep && failed_statement) return {std::unexpected(kSpoiled)};
  return left;
}

std::expected<void, std::string> PostgresDatabase::run(
    Access access, const std::function<bool(Connection&)>& work) {
  std::string last_failure;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (attempt > 0) pause_before_retry(attempt);
    auto outcome = access == Access::read ? read_once(work) : write_once(work);
    if (!outcome.retry) return outcome.result;
    last_failure = outcome.result.error();
  }
  return std::unexpected(last_failure);
}

}  // namespace tavelo::store
