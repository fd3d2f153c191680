/*
 * Turns the settings into one open database behind the Database interface, handing the caller
 * ownership or the backend's error text.
 */
#include "store/open_database.hpp"

#include "store/postgres_database.hpp"
#include "store/sqlite_database.hpp"

namespace tavelo::store {

std::expected<std::unique_ptr<Database>, std::string> open_database(const Settings& settings) {
  if (!settings.database_url.empty()) {
    auto db = PostgresDatabase::open(settings.database_url);
    // A failed PostgreSQL open is returned as an error, without falling back to the SQLite file.
    if (!db) return std::unexpected(db.error());
    return std::unique_ptr<Database>(std::move(*db));
  }
  auto db = SqliteDatabase::open(settings.data_dir / "tavelo.sqlite3");
  if (!db) return std::unexpected(db.error());
  return std::unique_ptr<Database>(std::move(*db));
}

}  // namespace tavelo::store
