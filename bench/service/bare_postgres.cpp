/*
 * Runs SQL on PostgreSQL through libpq, passing parameters and reading results in text format. A
 * connection hands out server-side prepared statements that borrow its handle, so they must be
 * destroyed before it. On each run a statement turns its parameters into strings, executes under
 * its own name and parses the first column back into integers. Results pass through one check that
 * owns them and throws with the server's message and the SQL.
 */
#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "bare_connection.hpp"

namespace tavelo::bench {
namespace {

struct ConnCloser {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// "?" placeholders become $1, $2, ... ; quoted literals are left alone.
std::string numbered_placeholders(const std::string& sql) {
  // `a = ? AND b = '?' AND c = ?` becomes `a = $1 AND b = '?' AND c = $2`. A doubled quote inside
  // a literal flips `quoted` twice, so the scan stays inside it.
  std::string out;
  int next = 0;
  bool quoted = false;
  for (char ch : sql) {
    if (ch == '\'') quoted = !quoted;
    if (ch == '?' && !quoted) {
      out += "$" + std::to_string(++next);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Takes ownership of `raw` before looking at it, so the result is cleared on the throwing path
// too. libpq reports a null result as a fatal error, so that throws as well.
Result checked(PGconn* conn, PGresult* raw, const std::string& sql) {
  Result result(raw);
  auto status = PQresultStatus(raw);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error("PostgreSQL: " + std::string(PQerrorMessage(conn)) + " in " + sql);
  }
  return result;
}

// No value stands for SQL NULL; `run` passes it on as a null pointer.
std::optional<std::string> as_text(const db::Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<std::string> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, double>) {
          // 17 significant digits bring a double back exactly, and the longest such text, about 24
          // characters, fits the buffer.
          char text[32];
          std::snprintf(text, sizeof text, "%.17g", v);
          return std::string(text);
        } else if constexpr (std::is_same_v<T, db::Bytes>) {
          // bytea's text input: \x followed by two hex digits a byte.
          static constexpr char kDigits[] = "0123456789abcdef";
          std::string text = "\\x";
          for (unsigned char byte : v.data) {
            // The high half of the byte comes first: 0xAF gives 10 and 15, so "af".
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 15]);
          }
          return text;
        } else {
          return v;
        }
      },
      value);
}

class PostgresStatement : public BareStatement {
 public:
  PostgresStatement(PGconn* conn, const std::string& sql) : conn_(conn), sql_(sql) {
    // Statement names belong to a session, so two statements on one connection need different
    // ones. The counter is atomic because statements may be prepared from several threads at once.
    static std::atomic<int> counter{0};
    name_ = "bench_" + std::to_string(++counter);
    checked(conn_, PQprepare(conn_, name_.c_str(), numbered_placeholders(sql).c_str(), 0, nullptr),
            sql_);
  }
  ~PostgresStatement() override { PQclear(PQexec(conn_, ("DEALLOCATE " + name_).c_str())); }
  PostgresStatement(const PostgresStatement&) = delete;
  PostgresStatement& operator=(const PostgresStatement&) = delete;

  std::vector<std::int64_t> run(const db::Params& params) override {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(params.size());
    for (const auto& param : params) texts.push_back(as_text(param));
    // These pointers reach into `texts`, which must stay alive and unchanged until the execution
    // returns.
    std::vector<const char*> values;
    for (const auto& text : texts) values.push_back(text ? text->c_str() : nullptr);
    // With no lengths or formats given, libpq reads each value as null-terminated text; the final
    // 0 asks for text results.
    auto result = checked(conn_,
                          PQexecPrepared(conn_, name_.c_str(), static_cast<int>(values.size()),
                                         values.data(), nullptr, nullptr, 0),
                          sql_);
    std::vector<std::int64_t> firsts;
    // A statement that returns no columns, such as an UPDATE without RETURNING, answers an empty
    // list.
    if (PQnfields(result.get()) == 0) return firsts;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
      // libpq gives an empty string for NULL, which parses as 0.
      firsts.push_back(std::strtoll(PQgetvalue(result.get(), row, 0), nullptr, 10));
    }
    return firsts;
  }

 private:
  PGconn* conn_;
  std::string sql_;
  std::string name_;
};

class PostgresConnection : public BareConnection {
 public:
  // The handle is owned before its status is checked, so a failed connection is still closed when
  // the constructor throws.
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      throw std::runtime_error("cannot connect to PostgreSQL: " +
                               std::string(PQerrorMessage(conn_.get())));
    }
    exec("SET synchronous_commit = on");
  }

  void exec(const std::string& sql) override {
    checked(conn_.get(), PQexec(conn_.get(), sql.c_str()), sql);
  }

  // Plain BEGIN locks no rows; concurrent writers first meet when they change the same row.
  void begin_write() override { exec("BEGIN"); }

  std::unique_ptr<BareStatement> prepare(const std::string& sql) override {
    return std::make_unique<PostgresStatement>(conn_.get(), sql);
  }

 private:
  std::unique_ptr<PGconn, ConnCloser> conn_;
};

}  // namespace

std::unique_ptr<BareConnection> connect_postgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}

}  // namespace tavelo::bench
