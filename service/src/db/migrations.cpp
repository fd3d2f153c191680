/*
 * Brings a database's schema up to date and returns how many migrations were applied in this run.
 * It checks the list's order, creates the bookkeeping table if needed, then takes the migrations
 * one transaction at a time. A failure stops the run, but earlier migrations stay committed, so
 * the next run resumes after them.
 */
#include "db/migrations.hpp"

#include "clock.hpp"

namespace tavelo::db {

std::expected<int, std::string> migrate(Database& db, const std::vector<Migration>& migrations) {
  // Checked before the database is touched. Equal versions are refused as well: 1, 2, 2 fails at
  // the third entry.
  for (std::size_t i = 1; i < migrations.size(); ++i) {
    if (migrations[i].version <= migrations[i - 1].version) {
      return std::unexpected("migration versions out of order at " + migrations[i].name);
    }
  }
  auto table = transact(db, Access::write, [](Connection& c) -> std::expected<void, std::string> {
    return c.execute_script(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL)");
  });
  if (!table) return std::unexpected(table.error());
  int applied = 0;
  for (const auto& migration : migrations) {
    auto step = transact(db, Access::write, [&](Connection& c) -> std::expected<bool, std::string> {
      auto seen = c.query("SELECT version FROM schema_migrations WHERE version = ?",
                          {static_cast<std::int64_t>(migration.version)});
      if (!seen) return std::unexpected(seen.error());
      // False is a value and not an error, so the transaction commits with nothing changed and the
      // migration is not counted.
      if (!seen->empty()) return false;
      const auto& sql = db.dialect() == Dialect::postgres ? migration.postgres_sql : migration.sql;
      if (sql.empty()) {
        return std::unexpected("migration " + std::to_string(migration.version) + " (" +
                               migration.name + ") has no text for this database");
      }
      if (auto ran = c.execute_script(sql); !ran) {
        return std::unexpected("migration " + std::to_string(migration.version) + " (" +
                               migration.name + "): " + ran.error());
      }
      // Recorded in the same transaction as the change, so neither can be stored without the
      // other.
      auto recorded =
          c.execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                    {static_cast<std::int64_t>(migration.version), migration.name, now_iso_utc()});
      if (!recorded) return std::unexpected(recorded.error());
      return true;
    });
    if (!step) return std::unexpected(step.error());
    if (*step) ++applied;
  }
  return applied;
}

}  // namespace tavelo::db
