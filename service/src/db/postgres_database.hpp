#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "db/database.hpp"
#include "db/idle_connections.hpp"
#include "db/writer_groups.hpp"

namespace tavelo::db {

// One open connection with the statements prepared on it.
struct PgSession;
struct PgCloser {
  void operator()(PgSession* session) const;
};
using PgHandle = std::unique_ptr<PgSession, PgCloser>;

// PostgreSQL through libpq. Connections are pooled and opened when first needed; one found
// broken is dropped and a new one opened.
//
// A store's write transactions run REPEATABLE READ: its writers take turns across every
// instance (below), each taking the turn before its snapshot, so work that reads and then
// writes (a stock check, an idempotency key) sees every earlier writer of the store. Run
// SERIALIZABLE, writers of different stores cancelled each other by the hundred on pages and
// tables they share without sharing rows. Writes of no one store run SERIALIZABLE, so they are
// correct however many service instances share the database, without locks of their own. When
// PostgreSQL cancels a transaction to keep that promise (a serialization failure or a deadlock),
// the whole work runs again from the start after a short random pause. Read-only work runs
// REPEATABLE READ: as a store's writers take turns (below), a snapshot always shows the outcome of
// the writers before it, one after the other, and the serializable bookkeeping a reader would add
// to every writer's work buys nothing. Commits are PostgreSQL's default synchronous ones: a commit
// that returned is on disk.
//
// A store's writers (see store_turn.hpp) take turns, within this process on a mutex of the store's
// and across every instance on an advisory lock keyed by the store: sales of one store all change
// its kept figures, and run at once all but one would be cancelled and retried. Writers of
// different stores have turns of their own and run at the same time, each turn on a connection of
// its own. Writes of no one store share one more turn. A transaction takes one turn at most, so
// turns never wait for each other in a cycle; writes of no one store are kept apart from
// each other by serializable isolation, and from a store's writes by the row locks of what both
// change. Writers that arrive while another of their turn writes share
// its transaction (group commit), each in a savepoint of it, as SQLite's do: the last of the
// group commits them all with one sync to disk, and a writer returns only after the COMMIT that
// made its work durable. When PostgreSQL cancels the group's transaction, every writer of it
// runs again.
//
// Every trip to the server costs a network round trip, so statements are sent together where
// nothing needs an answer in between (libpq's pipeline mode): a transaction's frame (a writer's
// turn, BEGIN, a savepoint) travels with its first statement, a statement's preparation with
// its first run, COMMIT with the turn handed back; a read's COMMIT is sent without waiting, its
// answer read by the connection's next use. Statements whose outcome the work does not read
// (Connection::queue) travel with the next statement that needs an answer, or with COMMIT.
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
  // How many times a connection waited for the server's answer: each a round trip on the
  // network, which a request's latency pays in full when the database is a hop away.
  std::uint64_t round_trips() const { return waits_; }
  // How many writers of `store` ("" for writes of no one store) wait for their turn right now
  // (tests wait for a queue to form).
  int queued_writers(const std::string& store = "");

 private:
  // One try of a transaction; `retry` when PostgreSQL cancelled it and it must run again.
  struct Attempt {
    std::expected<void, std::string> result;
    bool retry = false;
  };
  // Kept per group: why PostgreSQL cancelled a statement of it, once it has. The transaction is
  // then lost and every writer of the group runs again.
  using Writers = WriterGroups<PgHandle, Attempt, std::optional<std::string>>;
  // The writers of one turn: a store's, or that of writes of no one store.
  struct Turn {
    Writers writers;
    std::string take;       // the statement that waits for the turn across instances
    std::string hand_back;  // the one that ends it
    std::string begin;      // the transaction's BEGIN
    int users = 0;          // writers in it; it is forgotten when none is
  };
  // A writer's hold on its turn, made when the first writer needs it, forgotten after the last.
  class TurnUse;

  Attempt read_once(const std::function<bool(Connection&)>& work);
  Attempt write_once(Turn& turn, const std::function<bool(Connection&)>& work);
  // Ends the group's transaction; `own_failure` is set when the ending writer's own queued
  // statements failed with it, and that writer's work alone was undone.
  Attempt end_group(Turn& turn, Writers::Group& group, std::optional<std::string>& own_failure);
  // A writer connection holding back the turn's statement and the transaction's BEGIN, which
  // go with the group's first statement.
  std::expected<PgHandle, std::string> begin_group(const Turn& turn);

  std::expected<PgHandle, std::string> connect();
  // An idle connection of the kind, or a new one.
  std::expected<PgHandle, std::string> borrow(Access access);
  void give_back(PgHandle handle, Access access);
  // Ends a group's use of its connection: the turn handed back, then the handle.
  void end_writer_turn(const Turn& turn, PgHandle handle);

  std::string url_;
  IdleConnections<PgHandle> readers_;
  // Writers keep connections of their own, so a group never runs on one that must first
  // prepare every statement and warm the server's caches inside the turn while the whole group
  // waits. As many as there may be stores writing at once on this instance.
  IdleConnections<PgHandle> writer_connections_{64};
  std::mutex turns_mutex_;
  std::unordered_map<std::string, std::unique_ptr<Turn>> turns_;  // by store, "" for none
  std::atomic<std::uint64_t> commits_{0};
  std::atomic<std::uint64_t> waits_{0};
};

}  // namespace tavelo::db
