#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/database.hpp"
#include "store/idle_connections.hpp"
#include "store/writer_groups.hpp"

namespace tavelo::store {

// One open connection with the statements prepared on it.
struct PgSession;
struct PgCloser {
  void operator()(PgSession* session) const;
};
using PgHandle = std::unique_ptr<PgSession, PgCloser>;

// PostgreSQL through libpq. Connections are pooled and opened when first needed; one found
// broken is dropped and a new one opened.
//
// Every write transaction runs SERIALIZABLE, so work that reads and then writes (a stock
// check, an idempotency key) is correct however many service instances share the database,
// without locks of its own. When PostgreSQL cancels a transaction to keep that promise (a
// serialization failure or a deadlock), the whole work runs again from the start after a short
// random pause. Read-only work runs REPEATABLE READ: as writers take turns (below), a snapshot
// always shows the outcome of the writers before it, one after the other, and the serializable
// bookkeeping a reader would add to every writer's work buys nothing.
// Commits are PostgreSQL's default synchronous ones: a commit that returned is on disk.
//
// Writers take turns, within this process on a mutex and across every instance on the
// database on an advisory lock. Writers that arrive while another writes share its transaction
// (group commit), each in a savepoint of it, as SQLite's do: the last of the group commits them
// all with one sync to disk, and a writer returns only after the COMMIT that made its work
// durable. When PostgreSQL cancels the group's transaction, every writer of it runs again.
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

  // How many write transactions were committed, each holding one or more writers' work.
  std::uint64_t commits() const { return commits_; }

 private:
  // One try of a transaction; `retry` when PostgreSQL cancelled it and it must run again.
  struct Attempt {
    std::expected<void, std::string> result;
    bool retry = false;
  };
  // Kept per group: why PostgreSQL cancelled a statement of it, once it has. The transaction is
  // then lost and every writer of the group runs again.
  using Writers = WriterGroups<PgHandle, Attempt, std::optional<std::string>>;
  Attempt read_once(const std::function<bool(Connection&)>& work);
  Attempt write_once(const std::function<bool(Connection&)>& work);
  Attempt end_group(Writers::Group& group);
  // A pooled connection with a transaction begun on it; for writers, after their turn came.
  std::expected<PgHandle, std::string> open_transaction(Access access);

  std::expected<PgHandle, std::string> connect();
  // An idle connection; for writers, the one the last group wrote through when there is one.
  std::expected<PgHandle, std::string> borrow(Access access);
  void give_back(PgHandle handle, Access access);
  // Ends a group's use of its connection: the writers' turn handed back, then the handle.
  void end_writer_turn(PgHandle handle);

  std::string url_;
  IdleConnections<PgHandle> idle_;
  // Every group writes through this one connection while it stays sound, so a group never runs
  // on one that must first prepare every statement and warm the server's caches inside the
  // writers' turn while the whole group waits; used only by the writer whose turn it is.
  PgHandle writer_;
  Writers writers_;
  std::atomic<std::uint64_t> commits_{0};
};

}  // namespace tavelo::store
