#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store/database.hpp"
#include "store/idle_connections.hpp"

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

  // Runs `work` while holding a lock every process on this database shares, so that services
  // starting together apply the migrations one after the other: schema changes are not kept
  // apart by serializable transactions.
  std::expected<void, std::string> exclusively(
      const std::function<std::expected<void, std::string>()>& work);

 private:
  std::expected<PgHandle, std::string> connect();
  std::expected<PgHandle, std::string> borrow();
  void give_back(PgHandle handle);
  // Ends a transaction's use of its connection: a writer's turn handed back, then the handle.
  void finish(Access access, PgHandle handle);

  std::string url_;
  IdleConnections<PgHandle> idle_;
};

}  // namespace tavelo::store
