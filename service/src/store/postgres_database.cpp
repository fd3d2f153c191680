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

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(PGconn* conn) : conn_(conn) {}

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

  // Runs a statement of the transaction's frame (BEGIN, COMMIT, ROLLBACK).
  std::expected<void, std::string> frame(const char* sql) {
    Result result(PQexec(conn_, sql));
    if (!check(result.get())) return std::unexpected(failure_text(conn_, result.get()));
    return {};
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
    auto statement = number_placeholders(sql);
    if (!statement) return std::unexpected(statement.error());
    if (statement->parameters != params.size()) {
      return std::unexpected("parameter count does not match the statement: " + std::string(sql));
    }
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
    Result result(PQexecParams(conn_, statement->sql.c_str(), static_cast<int>(params.size()),
                               types.data(), values.data(), lengths.data(), formats.data(), 0));
    if (!check(result.get())) return std::unexpected(failure_text(conn_, result.get()));
    return result;
  }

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

void pause_before_retry(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  int most = std::min(kMaxPauseMs, 1 + attempt * 2);
  std::uniform_int_distribution<int> pause(0, most * 1000);
  std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

}  // namespace

void PgCloser::operator()(pg_conn* conn) const { PQfinish(conn); }

PostgresDatabase::PostgresDatabase(std::string url) : url_(std::move(url)) {}

std::expected<std::unique_ptr<PostgresDatabase>, std::string> PostgresDatabase::open(
    std::string url) {
  auto db = std::make_unique<PostgresDatabase>(std::move(url));
  auto first = db->connect();
  if (!first) return std::unexpected(first.error());
  db->give_back(std::move(*first));
  return db;
}

std::expected<PgHandle, std::string> PostgresDatabase::connect() {
  // The URL goes in as "dbname" so libpq reads it as a whole connection string; the settings
  // after it always hold.
  const char* keys[] = {"dbname", "fallback_application_name", "client_encoding", nullptr};
  const char* values[] = {url_.c_str(), "tavelo-service", "UTF8", nullptr};
  PgHandle handle(PQconnectdbParams(keys, values, 1));
  if (!handle) return std::unexpected("PostgreSQL: out of memory");
  if (PQstatus(handle.get()) != CONNECTION_OK) {
    return std::unexpected(failure_text(handle.get(), nullptr));
  }
  return handle;
}

std::expected<void, std::string> PostgresDatabase::exclusively(
    const std::function<std::expected<void, std::string>()>& work) {
  // Any fixed number works as long as every service uses the same one.
  constexpr const char* kLock = "SELECT pg_advisory_lock(7402118)";
  auto handle = connect();
  if (!handle) return std::unexpected(handle.error());
  Result locked(PQexec(handle->get(), kLock));
  if (!succeeded(locked.get())) return std::unexpected(failure_text(handle->get(), locked.get()));
  // The lock goes with the connection when the handle closes it.
  return work();
}

std::expected<PgHandle, std::string> PostgresDatabase::borrow() {
  if (auto idle = idle_.take()) return std::move(*idle);
  return connect();
}

void PostgresDatabase::give_back(PgHandle handle) {
  if (PQstatus(handle.get()) != CONNECTION_OK ||
      PQtransactionStatus(handle.get()) != PQTRANS_IDLE) {
    return;
  }
  idle_.keep(std::move(handle));
}

void PostgresDatabase::finish(Access access, PgHandle handle) {
  if (access == Access::write && PQtransactionStatus(handle.get()) == PQTRANS_IDLE) {
    // A connection whose turn could not be handed back is closed, which hands it back.
    if (Result over(PQexec(handle.get(), kWriterTurnOver)); !succeeded(over.get())) return;
  }
  give_back(std::move(handle));
}

std::expected<void, std::string> PostgresDatabase::run(
    Access access, const std::function<bool(Connection&)>& work) {
  const char* begin = access == Access::read ? "BEGIN ISOLATION LEVEL SERIALIZABLE READ ONLY"
                                             : "BEGIN ISOLATION LEVEL SERIALIZABLE";
  std::string last_failure;
  bool fresh_connection = false;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (attempt > 0) pause_before_retry(attempt);
    auto handle = fresh_connection ? connect() : borrow();
    if (!handle) return std::unexpected(handle.error());
    PostgresConnection connection(handle->get());
    if (access == Access::write) {
      if (auto turn = connection.frame(kWriterTurn); !turn) {
        if (PQstatus(handle->get()) == CONNECTION_BAD && !fresh_connection) {
          fresh_connection = true;
          --attempt;
          continue;
        }
        return std::unexpected(turn.error());
      }
    }
    if (auto begun = connection.frame(begin); !begun) {
      if (access == Access::write) (void)connection.frame(kWriterTurnOver);
      // A pooled connection the server has closed meanwhile: nothing ran, so open a new one.
      if (PQstatus(handle->get()) == CONNECTION_BAD && !fresh_connection) {
        fresh_connection = true;
        --attempt;
        continue;
      }
      return std::unexpected(begun.error());
    }
    fresh_connection = false;
    bool keep = false;
    try {
      keep = work(connection);
    } catch (...) {
      (void)connection.frame("ROLLBACK");
      finish(access, std::move(*handle));
      throw;
    }
    if (connection.must_retry()) {
      last_failure = connection.retry_reason();
      (void)connection.frame("ROLLBACK");
      finish(access, std::move(*handle));
      continue;
    }
    // PostgreSQL answers COMMIT of a transaction a failed statement spoiled with a silent
    // rollback; work that went on past such a failure must not hear that it was stored.
    bool spoiled = keep && PQtransactionStatus(handle->get()) == PQTRANS_INERROR;
    auto ended = spoiled ? std::expected<void, std::string>(std::unexpected(
                               "PostgreSQL: the transaction was rolled back by a failed statement"))
                         : connection.frame(keep ? "COMMIT" : "ROLLBACK");
    if (!ended && PQtransactionStatus(handle->get()) != PQTRANS_IDLE) {
      (void)connection.frame("ROLLBACK");
    }
    finish(access, std::move(*handle));
    if (!ended && connection.must_retry()) {
      last_failure = connection.retry_reason();
      continue;
    }
    return ended;
  }
  return std::unexpected(last_failure);
}

}  // namespace tavelo::store
