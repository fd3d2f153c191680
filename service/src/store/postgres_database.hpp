#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/database.hpp"

struct pg_conn;

namespace tavelo::store {

struct PgCloser {
  void operator()(pg_conn* conn) const;
};
using PgHandle = std::unique_ptr<pg_conn, PgCloser>;

// PostgreSQL through libpq. Connections are pooled and opened when first needed; one found
// broken is dropped and a new one opened.
//
// Every transaction runs SERIALIZABLE, so work that reads and then writes (a stock check, an
// idempotency key) is correct however many service instances share the database, without
// locks of its own. When PostgreSQL cancels a transaction to keep that promise (a serialization
// failure or a deadlock), the whole work runs again from the start after a short random pause.
// Commits are PostgreSQL's default synchronous ones: a commit that returned is on disk.
class PostgresDatabase final : public Database {
 public:
  // Connects once, so that a wrong URL or an unreachable server shows at start.
  static std::expected<std::unique_ptr<PostgresDatabase>, std::string> open(std::string url);

  // Use open(); the constructor alone does not connect.
  explicit PostgresDatabase(std::string url);

  Dialect dialect() const override { return Dialect::postgres; }
  std::expected<void, std::string> run(Access access,
                                       const std::function<bool(Connection&)>& work) override;

  // How often a transaction was cancelled by PostgreSQL and run again.
  std::uint64_t retries() const { return retries_; }

 private:
  std::expected<PgHandle, std::string> connect();
  std::expected<PgHandle, std::string> borrow();
  void give_back(PgHandle handle);

  std::string url_;
  std::mutex mutex_;
  std::vector<PgHandle> idle_;
  std::atomic<std::uint64_t> retries_{0};
};

}  // namespace tavelo::store
