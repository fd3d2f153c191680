#pragma once

// The narrow storage interface every resource uses. SQL is written once with "?" placeholders
// and portable statements (INSERT ... RETURNING, ISO 8601 texts for times); a backend maps the
// placeholders to its own form. SQLite is the one built in; a PostgreSQL backend implements the
// same two classes.

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tavelo::db {

// Raw bytes (images), stored as a BLOB / bytea; a std::string value is text.
struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};

using Value = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;
using Params = std::vector<Value>;

// Makes a nullable parameter: NULL when the value is absent.
Value nullable(const std::optional<std::string>& text);
Value nullable(std::optional<std::int64_t> number);
Value nullable(std::optional<double> number);

class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values);

  bool is_null(std::string_view column) const;
  std::string text(std::string_view column) const;  // "" when null
  std::optional<std::string> optional_text(std::string_view column) const;
  std::int64_t integer(std::string_view column) const;  // 0 when null
  std::optional<std::int64_t> optional_integer(std::string_view column) const;
  double real(std::string_view column) const;  // 0 when null; integers widen
  std::optional<double> optional_real(std::string_view column) const;
  std::string bytes(std::string_view column) const;  // "" when null

 private:
  const Value& at(std::string_view column) const;

  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<Value> values_;
};

using Rows = std::vector<Row>;

// One connection inside one open transaction.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual std::expected<Rows, std::string> query(std::string_view sql,
                                                 const Params& params = {}) = 0;
  // Returns the number of rows the statement changed.
  virtual std::expected<std::int64_t, std::string> execute(std::string_view sql,
                                                           const Params& params = {}) = 0;
  // A statement whose outcome the work does not read. A backend that pays a network round
  // trip per wait sends it with the transaction's next statement, or with its COMMIT, instead
  // of waiting for it alone; a failure of it then fails that statement, or the transaction, as
  // its own failure would have failed the work. Here it runs at once.
  virtual std::expected<void, std::string> queue(std::string_view sql, const Params& params = {}) {
    auto done = execute(sql, params);
    if (!done) return std::unexpected(done.error());
    return {};
  }
  // Several statements without parameters (schema changes).
  virtual std::expected<void, std::string> execute_script(std::string_view sql) = 0;
};

enum class Access { read, write };

// Which SQL a database speaks where the portable subset is not enough (schema changes).
enum class Dialect { sqlite, postgres };

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect dialect() const = 0;
  // Runs `work` in one transaction: committed when it returns true, rolled back otherwise.
  // Failures of the backend itself come back as the error text.
  virtual std::expected<void, std::string> run(Access access,
                                               const std::function<bool(Connection&)>& work) = 0;
};

template <typename E>
E storage_failure(std::string message) {
  if constexpr (std::is_constructible_v<E, std::string>) {
    return E(std::move(message));
  } else {
    return E::internal(std::move(message));
  }
}

// Runs `work(Connection&) -> std::expected<T, E>` in one transaction; an error from `work`
// rolls everything back, so nothing partial is ever stored. E is std::string or has
// E::internal(std::string).
template <typename F>
auto transact(Database& db, Access access, F&& work) -> std::invoke_result_t<F&, Connection&> {
  using Result = std::invoke_result_t<F&, Connection&>;
  using E = typename Result::error_type;
  std::optional<Result> outcome;
  auto ran = db.run(access, [&](Connection& c) {
    outcome.emplace(work(c));
    return outcome->has_value();
  });
  if (outcome && !outcome->has_value()) return std::move(*outcome);
  if (!ran) return std::unexpected(storage_failure<E>(ran.error()));
  return std::move(*outcome);
}

}  // namespace tavelo::db
