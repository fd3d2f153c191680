#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "db/database.hpp"
#include "db/idle_connections.hpp"
#include "db/sqlite_checkpointer.hpp"
#include "db/writer_groups.hpp"

struct sqlite3;

namespace tavelo::db {

// One open connection with the statements prepared on it.
struct SqliteSession;
struct SqliteCloser {
  void operator()(SqliteSession* session) const;
};
using SqliteHandle = std::unique_ptr<SqliteSession, SqliteCloser>;

// Every sale fills and drops several small temporary tables (the triggers' DISTINCT and joined
// lists). By default SQLite gives each new page cache a first block of about 80 KB, which the
// C library hands back to the system when it is freed and must fault in afresh the next time:
// a tenth of a busy service's time. Without that block, pages come one by one from memory the
// allocator keeps. Takes effect only before SQLite's first use in the process.
void use_lean_page_caches();

// SQLite in WAL mode with synchronous=FULL (a committed change survives a power cut) and
// foreign keys on. Connections are pooled: each transaction borrows one.
//
// SQLite lets one writer at a time in and makes the others poll, sleeping up to 100 ms between
// tries. Writers of this process therefore queue on a mutex for their turn and never meet a
// busy file; the busy handler (which sleeps and gives up after a timeout) only serves writers of
// other processes.
//
// Writers that arrive while another writes share its transaction (group commit): each one's
// work runs in a savepoint of it, and the last writer of the group commits them all with one
// sync to disk. A writer returns only after the COMMIT that made its work durable, so an
// answer never acknowledges a change a crash could still take back; when that COMMIT fails,
// every writer of the group gets the failure. A writer alone commits at once.
class SqliteDatabase final : public Database {
 public:
  static std::expected<std::unique_ptr<SqliteDatabase>, std::string> open(
      std::filesystem::path file);

  // Use open(); the constructor alone does not touch the file.
  explicit SqliteDatabase(std::filesystem::path file);

  Dialect dialect() const override { return Dialect::sqlite; }
  std::expected<void, std::string> run(Access access,
                                       const std::function<bool(Connection&)>& work) override;

  // How often a connection of this database found the file locked and had to sleep.
  std::uint64_t busy_waits() const { return busy_waits_; }
  // How many write transactions were committed, each holding one or more writers' work.
  std::uint64_t commits() const { return commits_; }
  // How many writers wait for their turn right now (tests wait for a queue to form).
  int queued_writers() const { return writers_.waiting(); }
  // How many times the write-ahead log was copied back into the database file.
  std::uint64_t checkpoints() const { return checkpointer_.checkpoints(); }

 private:
  using Writers = WriterGroups<SqliteHandle, std::expected<void, std::string>>;
  // A connection with the group's transaction begun on it.
  std::expected<SqliteHandle, std::string> begin_group();
  std::expected<void, std::string> end_group(Writers::Group& group);
  static int wait_when_busy(void* self, int attempt);
  std::expected<SqliteHandle, std::string> connect();
  std::expected<SqliteHandle, std::string> borrow();
  void give_back(SqliteHandle handle);

  std::filesystem::path file_;
  // Before the connections, whose commits report to it, so that it outlives them.
  SqliteCheckpointer checkpointer_;
  IdleConnections<SqliteHandle> idle_;
  Writers writers_;
  // Every group writes through this one connection, so its page cache stays valid from one
  // group to the next instead of being reread after other connections' commits; used only by
  // the writer whose turn it is.
  SqliteHandle writer_;
  std::atomic<std::uint64_t> busy_waits_{0};
  std::atomic<std::uint64_t> commits_{0};
};

}  // namespace tavelo::db
