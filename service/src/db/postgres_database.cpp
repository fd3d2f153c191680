#include "db/postgres_database.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "db/postgres_connect_failure.hpp"
#include "db/postgres_placeholders.hpp"
#include "db/statement_cache.hpp"
#include "db/store_turn.hpp"

namespace tavelo::db {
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

// A statement with its parameters bound, ready to be sent: it owns its parameters' texts, so it
// can wait in a session's queue until the next trip.
struct Bound {
  std::string name;
  std::optional<std::string> text;  // to prepare first: the connection has not seen it
  std::string key;
  std::vector<Oid> types;
  std::vector<std::string> texts;
  std::vector<bool> null;
  std::vector<int> lengths;
  std::vector<int> formats;
};

struct PgSession {
  std::unique_ptr<PGconn, ConnectionCloser> conn;
  // The server-side name of each prepared statement, by its text and its parameters' types.
  StatementCache<std::string> statements;
  std::uint64_t prepared = 0;
  // Statements pushed out of the cache, dropped on the server before the next transaction.
  std::vector<std::string> unused;
  // Statements of the transaction's frame (a turn, BEGIN, SAVEPOINT) held back to travel with
  // the next statement instead of in a trip of their own. One `alone` ends its exchange, so that
  // what follows is no part of its implicit transaction.
  struct Held {
    std::string sql;
    bool alone = false;
  };
  std::vector<Held> held;
  // Whether the held statements open the transaction: nothing of it has reached the server.
  bool opening = false;
  // Statements sent whose answers nobody waited for (a read's COMMIT), each in an exchange of
  // its own: read by the next use.
  int unread = 0;
  // The database's count of waits for the server's answer, which this connection adds to.
  std::atomic<std::uint64_t>* waits = nullptr;
  // Statements of the transaction whose answers nobody waits for, sent with the next trip.
  std::vector<Bound> queued;
};

void PgCloser::operator()(PgSession* session) const { delete session; }

namespace {

PGconn* raw(const PgHandle& handle) { return handle->conn.get(); }

void count_wait(PgSession& session) {
  if (session.waits != nullptr) ++*session.waits;
}

// The results of `syncs` pipelines, in order, without their sync markers. Stops early when the
// connection breaks: libpq then has no more to give.
std::vector<Result> collect(PGconn* conn, int syncs) {
  std::vector<Result> results;
  bool after_end = false;
  while (syncs > 0) {
    PGresult* next = PQgetResult(conn);
    if (next == nullptr) {
      // One NULL ends each statement's results; two in a row mean nothing more will come.
      if (after_end || PQstatus(conn) == CONNECTION_BAD) break;
      after_end = true;
      continue;
    }
    after_end = false;
    Result result(next);
    if (PQresultStatus(next) == PGRES_PIPELINE_SYNC) {
      --syncs;
    } else {
      results.push_back(std::move(result));
    }
  }
  return results;
}

// Reads what earlier uses left unread and leaves pipeline mode, before a plain exchange.
void settle(PgSession& session) {
  if (session.unread > 0) count_wait(session);
  (void)collect(session.conn.get(), session.unread);
  session.unread = 0;
  PQexitPipelineMode(session.conn.get());
}

// Whether nothing of a transaction is left on the connection: idle, or with a read's COMMIT
// still under way, which ends it.
bool reusable(PgSession& session) {
  if (PQstatus(session.conn.get()) != CONNECTION_OK) return false;
  return session.unread > 0 || PQtransactionStatus(session.conn.get()) == PQTRANS_IDLE;
}

// Drops the statements the cache let go, while no transaction is open.
void drop_unused_statements(PgSession& session) {
  if (session.unused.empty()) return;
  settle(session);
  for (const auto& name : session.unused) {
    count_wait(session);
    Result(PQexec(session.conn.get(), ("DEALLOCATE " + name).c_str()));
  }
  session.unused.clear();
}

// The server-side name of `sql` with parameters of `types` (0 where PostgreSQL infers it),
// which are part of the key since a statement's parameter types are fixed when it is prepared;
// with its numbered text when it is still to be prepared on this connection.
std::expected<Bound, std::string> named(PgSession& session, std::string_view sql,
                                        std::vector<Oid> types) {
  std::string key(sql);
  key.push_back('\0');
  for (Oid type : types) key += std::to_string(type) + ",";
  Bound bound;
  bound.types = std::move(types);
  if (const auto* name = session.statements.find(key)) {
    bound.name = *name;
    return bound;
  }
  auto numbered = number_placeholders(sql);
  if (!numbered) return std::unexpected(numbered.error());
  if (numbered->parameters != bound.types.size()) {
    return std::unexpected("parameter count does not match the statement: " + std::string(sql));
  }
  bound.name = "tavelo_" + std::to_string(++session.prepared);
  auto [kept, pushed_out] = session.statements.keep(key, bound.name);
  if (pushed_out) session.unused.push_back(std::move(*pushed_out));
  bound.text = std::move(numbered->sql);
  bound.key = std::move(key);
  return bound;
}

std::expected<Bound, std::string> bind(PgSession& session, std::string_view sql,
                                       const Params& params) {
  std::vector<std::string> texts(params.size());
  std::vector<bool> null(params.size(), false);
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
          } else if constexpr (std::is_same_v<T, Bytes>) {
            // Sent as binary: text cannot carry a NUL byte.
            texts[i] = v.data;
            lengths[i] = static_cast<int>(v.data.size());
            formats[i] = 1;
            types[i] = kByteaOid;
          } else {
            null[i] = true;
          }
        },
        params[i]);
  }
  auto bound = named(session, sql, std::move(types));
  if (!bound) return bound;
  bound->texts = std::move(texts);
  bound->null = std::move(null);
  bound->lengths = std::move(lengths);
  bound->formats = std::move(formats);
  return bound;
}

// Drops the statements queued on the session unsent; those it was to prepare are prepared
// again when next used.
void drop_queued(PgSession& session) {
  for (const auto& statement : std::exchange(session.queued, {})) {
    if (statement.text) session.statements.erase(statement.key);
  }
}

// Sends `sql` (one statement without parameters) at the end of the connection's pipeline.
bool send(PGconn* conn, const char* sql) {
  return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

// One trip to the server in pipeline mode: the statements the session held back first, then
// those it queued, then those added; answers() sends them all and reads every answer. Queued
// statements share the exchange of what follows them, so that when one fails PostgreSQL skips
// the rest of it: a COMMIT never follows a failed statement into the database.
class Trip {
 public:
  explicit Trip(PgSession& session)
      : conn_(session.conn.get()),
        session_(session),
        held_(std::exchange(session.held, {})),
        opening_(std::exchange(session.opening, false)) {
    sent_ = PQenterPipelineMode(conn_) != 0;
    for (const auto& statement : held_) add(statement.sql.c_str(), statement.alone);
    queued_from_ = count_;
    for (const auto& statement : std::exchange(session.queued, {})) add(statement);
    queued_to_ = count_;
  }

  // A statement without parameters; `alone` ends the exchange after it.
  void add(const char* sql, bool alone) {
    sent_ = sent_ && send(conn_, sql);
    ++count_;
    open_exchange_ = true;
    if (alone) end_exchange();
  }
  // A bound statement, prepared first when the connection has not seen it; the place of its
  // answer among answers().
  std::size_t add(const Bound& statement) {
    if (statement.text) {
      sent_ = sent_ &&
              PQsendPrepare(conn_, statement.name.c_str(), statement.text->c_str(),
                            static_cast<int>(statement.types.size()), statement.types.data()) != 0;
      preparations_.push_back({count_, statement.key});
      ++count_;
    }
    std::vector<const char*> values(statement.texts.size(), nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!statement.null[i]) values[i] = statement.texts[i].c_str();
    }
    sent_ = sent_ && PQsendQueryPrepared(
                         conn_, statement.name.c_str(), static_cast<int>(values.size()),
                         values.data(), statement.lengths.data(), statement.formats.data(), 0) != 0;
    open_exchange_ = true;
    return count_++;
  }

  // The answer of each statement added (the held and queued ones first), nullptr where none
  // came. A statement whose preparation failed or never arrived is prepared again next time.
  std::vector<Result> answers() {
    if (open_exchange_) end_exchange();
    int earlier = session_.unread;
    count_wait(session_);
    auto results = collect(conn_, earlier + syncs_);
    session_.unread = 0;
    PQexitPipelineMode(conn_);
    std::vector<Result> own(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      auto at = static_cast<std::size_t>(earlier) + i;
      if (sent_ && at < results.size()) own[i] = std::move(results[at]);
    }
    for (const auto& [at, key] : preparations_) {
      if (own[at] == nullptr || !succeeded(own[at].get())) session_.statements.erase(key);
    }
    return own;
  }

  // How many answers come before those of the statements added: the held and queued ones.
  std::size_t before_added() const { return queued_to_; }
  // Whether the answer at `at` is a queued statement's (or its preparation's).
  bool queued(std::size_t at) const { return at >= queued_from_ && at < queued_to_; }
  // Whether this trip carried the transaction's opening and the connection broke on it.
  bool lost_opening() const { return opening_ && PQstatus(conn_) == CONNECTION_BAD; }

 private:
  void end_exchange() {
    sent_ = sent_ && PQpipelineSync(conn_) != 0;
    if (sent_) ++syncs_;
    open_exchange_ = false;
  }

  PGconn* conn_;
  PgSession& session_;
  std::vector<PgSession::Held> held_;
  bool opening_;
  bool sent_ = false;
  bool open_exchange_ = false;
  int syncs_ = 0;
  std::size_t count_ = 0;
  std::size_t queued_from_ = 0;
  std::size_t queued_to_ = 0;
  std::vector<std::pair<std::size_t, std::string>> preparations_;
};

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

  // Waits for nothing: the statement goes with the transaction's next trip.
  std::expected<void, std::string> queue(std::string_view sql, const Params& params) override {
    auto statement = bind(session_, sql, params);
    if (!statement) return std::unexpected(statement.error());
    session_.queued.push_back(std::move(*statement));
    return {};
  }

  std::expected<void, std::string> execute_script(std::string_view sql) override {
    if (!session_.held.empty() || !session_.queued.empty()) {
      if (auto opened = frames({}); !opened.empty() && !opened.front()) return opened.front();
    }
    settle(session_);
    count_wait(session_);
    Result result(PQexec(conn_, std::string(sql).c_str()));
    if (!check(result.get())) return std::unexpected(failure_text(conn_, result.get()));
    return {};
  }

  // Whether PostgreSQL cancelled this transaction so that it must run again. The work may have
  // turned the statement's failure into an error of its own, so the connection keeps it.
  bool must_retry() const { return must_retry_; }
  const std::string& retry_reason() const { return retry_reason_; }
  // Whether the connection broke before anything of the transaction reached the server: a
  // pooled connection the server closed meanwhile. Nothing ran, so all can run again.
  bool lost_before_start() const { return lost_before_start_; }
  // Whether nothing of the transaction has reached the server yet, nor waits to.
  bool untouched() const { return session_.opening && session_.queued.empty(); }
  // Whether statements wait in the queue for the next trip.
  bool queued() const { return !session_.queued.empty(); }
  // Why a queued statement failed, once one has: the work that queued it is lost.
  const std::optional<std::string>& queued_failure() const { return queued_failure_; }
  // Drops the queued statements unsent, before the work that queued them is rolled back.
  void drop_queued() { tavelo::db::drop_queued(session_); }

  // Statements of the transaction's frame (COMMIT, SAVEPOINT, a turn), sent together in one
  // trip after those the session held back or queued, each on its own so that one failing does
  // not skip the others: the outcome of each, in order, a held or queued one's failure counting
  // as the first's. Without statements of its own, the held and queued ones' outcome alone.
  std::vector<std::expected<void, std::string>> frames(std::initializer_list<const char*> sql) {
    Trip trip(session_);
    for (const char* statement : sql) trip.add(statement, true);
    auto answers = trip.answers();
    if (trip.lost_opening()) lost_before_start_ = true;
    std::optional<std::string> earlier_failure;
    for (std::size_t i = 0; i < trip.before_added() && !earlier_failure; ++i) {
      earlier_failure = failure_of(trip, answers, i);
    }
    std::vector<std::expected<void, std::string>> outcomes;
    for (std::size_t i = trip.before_added(); i < answers.size(); ++i) {
      if (check(answers[i].get())) {
        outcomes.emplace_back();
      } else {
        outcomes.emplace_back(std::unexpected(failure_text(conn_, answers[i].get())));
      }
    }
    if (outcomes.empty()) outcomes.emplace_back();
    if (earlier_failure) outcomes.front() = std::unexpected(*earlier_failure);
    return outcomes;
  }

  // One statement of the frame; see frames().
  std::expected<void, std::string> frame(const char* sql) { return frames({sql}).front(); }

  // Ends a read without waiting for the server's answer, which the connection's next use
  // reads: a read-only transaction has nothing to lose.
  void end_read(bool keep) {
    drop_queued();
    if (std::exchange(session_.opening, false)) {
      session_.held.clear();
      return;
    }
    if (PQenterPipelineMode(conn_) != 0 && send(conn_, keep ? "COMMIT" : "ROLLBACK") &&
        PQpipelineSync(conn_) != 0) {
      ++session_.unread;
    }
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

  // The failure of the answer at `at`, kept as the queue's when a queued statement gave it.
  std::optional<std::string> failure_of(const Trip& trip, const std::vector<Result>& answers,
                                        std::size_t at) {
    if (check(answers[at].get())) return std::nullopt;
    auto text = failure_text(conn_, answers[at].get());
    if (trip.queued(at) && !queued_failure_) queued_failure_ = text;
    return text;
  }

  // One trip: the frame statements held back, the statements queued, the statement's
  // preparation when this connection has not seen it, and the statement. The first failure
  // among them is the statement's.
  std::expected<Result, std::string> run(std::string_view sql, const Params& params) {
    auto statement = bind(session_, sql, params);
    if (!statement) return std::unexpected(statement.error());
    Trip trip(session_);
    auto own = trip.add(*statement);
    auto answers = trip.answers();
    if (trip.lost_opening()) lost_before_start_ = true;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (auto failure = failure_of(trip, answers, i)) return std::unexpected(*failure);
    }
    return std::move(answers[own]);
  }

  PgSession& session_;
  PGconn* conn_;
  bool must_retry_ = false;
  bool lost_before_start_ = false;
  std::string retry_reason_;
  std::optional<std::string> queued_failure_;
};

// A namespace of advisory locks of the service's own: the two-number form never meets the
// one-number locks above (migrations, the turn of writes of no one store), and the first
// number keeps stores' turns apart from any other lock in the database.
constexpr std::int32_t kStoreTurns = 7402120;
constexpr std::int64_t kNoStoreTurn = 7402119;

// A store's place among the turns: its id hashed (FNV-1a) to 32 bits, the same in every
// instance. Two stores that meet on one place only share a turn.
std::int32_t store_key(const std::string& organization_id) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char ch : organization_id) {
    hash ^= ch;
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

constexpr const char* kSpoiled =
    "PostgreSQL: the transaction was rolled back by a failed statement";

void pause_before_retry(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  int most = std::min(kMaxPauseMs, 1 + attempt * 2);
  std::uniform_int_distribution<int> pause(0, most * 1000);
  std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

}  // namespace

// A writer's hold on its store's turn: the turn is forgotten once no writer uses it, so the
// service keeps no state for the thousands of stores that are not selling right now.
class PostgresDatabase::TurnUse {
 public:
  TurnUse(PostgresDatabase& db, std::string store) : db_(db), store_(std::move(store)) {
    std::lock_guard lock(db_.turns_mutex_);
    auto& kept = db_.turns_[store_];
    if (!kept) {
      kept = std::make_unique<Turn>();
      auto key = store_.empty()
                     ? std::to_string(kNoStoreTurn)
                     : std::to_string(kStoreTurns) + ", " + std::to_string(store_key(store_));
      kept->take = "SELECT pg_advisory_lock(" + key + ")";
      kept->hand_back = "SELECT pg_advisory_unlock(" + key + ")";
      kept->begin = store_.empty() ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                                   : "BEGIN ISOLATION LEVEL REPEATABLE READ";
    }
    ++kept->users;
    turn_ = kept.get();
  }
  TurnUse(const TurnUse&) = delete;
  TurnUse& operator=(const TurnUse&) = delete;
  ~TurnUse() {
    std::lock_guard lock(db_.turns_mutex_);
    if (--turn_->users == 0) db_.turns_.erase(store_);
  }
  Turn& operator*() const { return *turn_; }

 private:
  PostgresDatabase& db_;
  std::string store_;
  Turn* turn_ = nullptr;
};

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
    return std::unexpected(connect_failure(url_, PQerrorMessage(conn.get())));
  }
  PgHandle handle(new PgSession{std::move(conn), {}, 0, {}, {}, false, 0, &waits_, {}});
  return handle;
}

std::expected<void, std::string> PostgresDatabase::exclusively(
    const std::function<std::expected<void, std::string>()>& work) {
  // Any fixed number works as long as every service uses the same one.
  constexpr const char* kLock = "SELECT pg_advisory_lock(7402118)";
  auto handle = connect();
  if (!handle) return std::unexpected(handle.error());
  count_wait(**handle);
  Result locked(PQexec(raw(*handle), kLock));
  if (!succeeded(locked.get())) return std::unexpected(failure_text(raw(*handle), locked.get()));
  // The lock goes with the connection when the handle closes it.
  return work();
}

std::expected<PgHandle, std::string> PostgresDatabase::borrow(Access access) {
  auto& idle = access == Access::write ? writer_connections_ : readers_;
  if (auto kept = idle.take()) return std::move(*kept);
  return connect();
}

void PostgresDatabase::give_back(PgHandle handle, Access access) {
  drop_queued(*handle);
  if (!reusable(*handle)) return;
  (access == Access::write ? writer_connections_ : readers_).keep(std::move(handle));
}

void PostgresDatabase::end_writer_turn(const Turn& turn, PgHandle handle) {
  if (PQtransactionStatus(raw(handle)) == PQTRANS_IDLE) {
    // A connection whose turn could not be handed back is closed, which hands it back.
    if (!PostgresConnection(*handle).frame(turn.hand_back.c_str())) return;
  }
  give_back(std::move(handle), Access::write);
}

std::expected<PgHandle, std::string> PostgresDatabase::begin_group(const Turn& turn) {
  auto handle = borrow(Access::write);
  if (!handle) return std::unexpected(handle.error());
  drop_unused_statements(**handle);
  // The turn is taken before BEGIN, in an exchange of its own: a serializable transaction's
  // snapshot is fixed by its first statement, so a lock taken inside it would still leave it
  // looking at the data from before its wait. Both travel with the first writer's savepoint and
  // first statement, in one trip.
  (*handle)->held = {{turn.take, true}, {turn.begin, false}, {"SAVEPOINT writer", false}};
  (*handle)->opening = true;
  return handle;
}

PostgresDatabase::Attempt PostgresDatabase::read_once(
    const std::function<bool(Connection&)>& work) {
  auto handle = borrow(Access::read);
  if (!handle) return {std::unexpected(handle.error())};
  drop_unused_statements(**handle);
  (*handle)->held = {{"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", false}};
  (*handle)->opening = true;
  PostgresConnection connection(**handle);
  bool keep = false;
  try {
    keep = work(connection);
  } catch (...) {
    connection.end_read(false);
    give_back(std::move(*handle), Access::read);
    throw;
  }
  // What the work queued is part of it: sent before the work is judged.
  if (keep && connection.queued()) (void)connection.frames({});
  // A pooled connection the server closed meanwhile: nothing ran, so all runs again on another.
  if (connection.lost_before_start()) {
    return {std::unexpected("PostgreSQL: the connection was closed"), true};
  }
  if (connection.must_retry()) {
    connection.end_read(false);
    give_back(std::move(*handle), Access::read);
    return {std::unexpected(connection.retry_reason()), true};
  }
  bool spoiled = keep && PQtransactionStatus(raw(*handle)) == PQTRANS_INERROR;
  connection.end_read(keep && !spoiled);
  give_back(std::move(*handle), Access::read);
  if (spoiled) return {std::unexpected(kSpoiled)};
  return {};
}

PostgresDatabase::Attempt PostgresDatabase::end_group(Turn& turn, Writers::Group& group,
                                                      std::optional<std::string>& own_failure) {
  if (group.handle->opening && group.handle->queued.empty()) {
    // No writer of the group ran a statement: its turn and transaction never began.
    group.handle->opening = false;
    group.handle->held.clear();
    give_back(std::move(group.handle), Access::write);
    return {};
  }
  PostgresConnection connection(*group.handle);
  // What the ending writer queued travels with COMMIT, as does the transaction's opening when
  // that writer's queued statements are all of the group's work.
  bool open = group.handle->opening || PQtransactionStatus(raw(group.handle)) == PQTRANS_INTRANS;
  Attempt outcome;
  bool turn_handed_back = false;
  if (group.extra) {
    outcome = {std::unexpected(*group.extra), true};
  } else if (open) {
    auto ended = connection.frames({"COMMIT", turn.hand_back.c_str()});
    if (connection.queued_failure() && !connection.must_retry()) {
      // PostgreSQL skipped COMMIT after the ending writer's failed statement: that writer's
      // work goes, the rest of the group's is committed without it.
      own_failure = connection.queued_failure();
      if (connection.frame("ROLLBACK TO SAVEPOINT writer")) {
        ended = connection.frames({"COMMIT", turn.hand_back.c_str()});
      }
    }
    outcome.result = ended.front();
    outcome.retry = !outcome.result && connection.must_retry();
    if (outcome.result) ++commits_;
    turn_handed_back = ended.back().has_value();
  } else {
    // A failure that ended the whole transaction: what the group wrote is gone.
    outcome = {std::unexpected("PostgreSQL: the transaction was rolled back by a failure")};
  }
  if (PQtransactionStatus(raw(group.handle)) != PQTRANS_IDLE) {
    connection.drop_queued();
    (void)connection.frame("ROLLBACK");
  }
  if (turn_handed_back) {
    give_back(std::move(group.handle), Access::write);
  } else {
    end_writer_turn(turn, std::move(group.handle));
  }
  return outcome;
}

int PostgresDatabase::queued_writers(const std::string& store) {
  std::lock_guard lock(turns_mutex_);
  auto turn = turns_.find(store);
  return turn == turns_.end() ? 0 : turn->second->writers.waiting();
}

PostgresDatabase::Attempt PostgresDatabase::write_once(
    Turn& turn, const std::function<bool(Connection&)>& work) {
  auto held = turn.writers.take_turn();
  // The first writer's savepoint comes with the group's BEGIN. Each later writer's replaces
  // the one before, in one trip; COMMIT releases the last.
  bool first = false;
  auto joined = turn.writers.join([&] {
    first = true;
    return begin_group(turn);
  });
  if (!joined) return {std::unexpected(joined.error())};
  auto group = std::move(*joined);
  PostgresConnection connection(*group->handle);
  // Why this writer's queued statements failed, once they were sent: its work is then undone.
  std::optional<std::string> own_failure;
  // Before another writer of the group goes on, this writer's queued statements are sent, so
  // that a failure of one is this writer's alone. Answers whether its work still stands.
  auto hand_on = [&] {
    if (!connection.queued()) return true;
    (void)connection.frames({});
    if (!connection.queued_failure()) return true;
    if (connection.must_retry()) {
      if (!group->extra) group->extra = connection.retry_reason();
      return true;
    }
    own_failure = connection.queued_failure();
    (void)connection.frame("ROLLBACK TO SAVEPOINT writer");
    return false;
  };
  auto leave = [&](bool stored) {
    if (connection.must_retry() && !group->extra) group->extra = connection.retry_reason();
    bool intact = !group->extra && (PQtransactionStatus(raw(group->handle)) == PQTRANS_INTRANS ||
                                    (group->handle->opening && connection.queued()));
    return turn.writers.leave(
        held, *group, intact, stored,
        [&](Writers::Group& ending) { return end_group(turn, ending, own_failure); }, hand_on);
  };
  if (!first) {
    // Replaces the savepoint of the writer before, with this writer's first statement.
    group->handle->held.push_back({"RELEASE SAVEPOINT writer", false});
    group->handle->held.push_back({"SAVEPOINT writer", false});
  }
  bool keep = false;
  try {
    keep = work(connection);
  } catch (...) {
    connection.drop_queued();
    (void)connection.frame("ROLLBACK TO SAVEPOINT writer");
    (void)leave(false);
    throw;
  }
  bool failed_statement = PQtransactionStatus(raw(group->handle)) == PQTRANS_INERROR;
  if (!keep || failed_statement) connection.drop_queued();
  if ((!keep || failed_statement) && !connection.must_retry() && !connection.untouched()) {
    (void)connection.frame("ROLLBACK TO SAVEPOINT writer");
  }
  auto left = leave(keep && !failed_statement);
  // The group's connection broke before its turn and transaction reached the server: nothing
  // ran, so the writer runs again on another.
  if (connection.lost_before_start()) {
    return {std::unexpected("PostgreSQL: the connection was closed"), true};
  }
  if (left.retry) return left;
  if (own_failure) return {std::unexpected(*own_failure)};
  // PostgreSQL answers COMMIT of a transaction a failed statement spoiled with a silent
  // rollback; work that went on past such a failure must not hear that it was stored.
  if (keep && failed_statement) return {std::unexpected(kSpoiled)};
  return left;
}

std::expected<void, std::string> PostgresDatabase::run(
    Access access, const std::function<bool(Connection&)>& work) {
  std::optional<TurnUse> turn;
  if (access == Access::write) turn.emplace(*this, StoreTurn::current());
  std::string last_failure;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (attempt > 0) pause_before_retry(attempt);
    auto outcome = turn ? write_once(**turn, work) : read_once(work);
    if (!outcome.retry) return outcome.result;
    last_failure = outcome.result.error();
  }
  return std::unexpected(last_failure);
}

}  // namespace tavelo::db
