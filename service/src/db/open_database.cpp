/*
 * Opens the configured database and migrates it before handing it out, so a caller never receives
 * one whose migrations failed. A non-empty database_url selects PostgreSQL and takes precedence
 * over the SQLite file.
 */
#include "db/open_database.hpp"

#include "db/migrations.hpp"
#include "db/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sqlite_database.hpp"

namespace tavelo::db {

std::expected<std::unique_ptr<Database>, std::string> open_database(const Settings& settings) {
  // Drops the count of applied migrations, leaving plain success or the error text.
  auto migrate_all = [](Database& db) -> std::expected<void, std::string> {
    auto migrated = migrate(db, all_migrations());
    if (!migrated) return std::unexpected(migrated.error());
    return {};
  };
  if (!settings.database_url.empty()) {
    auto db = PostgresDatabase::open(settings.database_url);
    if (!db) return std::unexpected(db.error());
    auto& postgres = **db;
    // The migrations run inside exclusively(), while `db` still owns the object that `postgres`
    // refers to.
    if (auto ready = postgres.exclusively([&] { return migrate_all(postgres); }); !ready) {
      return std::unexpected(ready.error());
    }
    return std::unique_ptr<Database>(std::move(*db));
  }
  auto db = SqliteDatabase::open(settings.data_dir / "tavelo.sqlite3");
  if (!db) return std::unexpected(db.error());
  if (auto ready = migrate_all(**db); !ready) return std::unexpected(ready.error());
  return std::unique_ptr<Database>(std::move(*db));
}

}  // namespace tavelo::db
