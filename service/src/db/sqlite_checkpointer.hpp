#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace tavelo::db {

// Copies the write-ahead log back into the database file on a thread of its own. SQLite would
// otherwise do it inside the commit that filled the log, and that writer and every writer
// queued behind it would wait for the copy and its sync to disk. Connections report their
// commits through watch(); the copy never blocks a writer (a passive checkpoint), so the log
// starts over once the readers still using it are done.
class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::filesystem::path file);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Routes this connection's commits to the checkpointer instead of SQLite's own checkpoints.
  void watch(sqlite3* db);
  // How many checkpoints have run.
  std::uint64_t checkpoints() const;

 private:
  static int committed(void* self, sqlite3* db, const char* schema, int frames);
  void copy_back_while_running();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::uint64_t checkpoints_ = 0;
  std::thread thread_;  // last: it starts after every member it uses
};

}  // namespace tavelo::db
