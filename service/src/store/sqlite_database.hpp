#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "store/database.hpp"

struct sqlite3;

namespace tavelo::store {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// SQLite in WAL mode with synchronous=FULL (a committed change survives a power cut), a busy
// timeout and foreign keys on. Connections are pooled: each transaction borrows one.
class SqliteDatabase final : public Database {
 public:
  static std::expected<std::unique_ptr<SqliteDatabase>, std::string> open(
      std::filesystem::path file);

  // Use open(); the constructor alone does not touch the file.
  explicit SqliteDatabase(std::filesystem::path file);

  std::expected<void, std::string> run(Access access,
                                       const std::function<bool(Connection&)>& work) override;

 private:
  std::expected<SqliteHandle, std::string> connect() const;
  std::expected<SqliteHandle, std::string> borrow();
  void give_back(SqliteHandle handle);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<SqliteHandle> idle_;
};

}  // namespace tavelo::store
