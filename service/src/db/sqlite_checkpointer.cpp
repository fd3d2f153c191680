/*
 * Copies SQLite's write-ahead log back into the database file on a background thread, so that the
 * committing connection does not do it. The commit hook sets due_ and wakes the thread, which
 * copies through its own connection; mutex_ guards the flags and the counter.
 */
#include "db/sqlite_checkpointer.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace tavelo::db {
namespace {

// SQLite's own threshold: a log of about 4 MB with the default page size.
constexpr int kFramesBeforeCopy = 1000;

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { copy_back_while_running(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// Replaces the connection's WAL hook, including SQLite's automatic checkpoint. The hook keeps
// `this`, so this object must outlive the connection's commits.
void SqliteCheckpointer::watch(sqlite3* db) { sqlite3_wal_hook(db, &committed, this); }

std::uint64_t SqliteCheckpointer::checkpoints() const {
  std::lock_guard lock(mutex_);
  return checkpoints_;
}

int SqliteCheckpointer::committed(void* self, sqlite3*, const char*, int frames) {
  if (frames >= kFramesBeforeCopy) {
    auto* checkpointer = static_cast<SqliteCheckpointer*>(self);
    {
      std::lock_guard lock(checkpointer->mutex_);
      checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
  }
  return SQLITE_OK;
}

void SqliteCheckpointer::copy_back_while_running() {
  std::unique_ptr<sqlite3, ConnectionCloser> db;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return due_ || stopping_; });
    if (stopping_) return;
    due_ = false;
    // Unlocked while copying, so that commits reporting a full log need not wait; one arriving
    // meanwhile sets due_ again for another round.
    lock.unlock();
    if (!db) {
      sqlite3* raw = nullptr;
      int opened = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
      // SQLite can hand back a handle even when opening fails, so it is owned first and then
      // closed; the next round tries again.
      db.reset(raw);
      if (opened != SQLITE_OK) db.reset();
    }
    // A failed copy leaves the log as it is; the next full log tries again.
    int copied = db ? sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                nullptr, nullptr)
                    : SQLITE_CANTOPEN;
    if (copied != SQLITE_OK && copied != SQLITE_BUSY) {
      std::fprintf(stderr, "tavelo-service: checkpoint of %s failed: %s\n", file_.c_str(),
                   db ? sqlite3_errmsg(db.get()) : "cannot open the database");
    }
    lock.lock();
    ++checkpoints_;
  }
}

}  // namespace tavelo::db
