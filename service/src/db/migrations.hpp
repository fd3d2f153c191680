#pragma once

#include <expected>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace tavelo::db {

struct Migration {
  int version;       // unique and increasing; never renumber one that shipped
  std::string name;  // what it does, for the schema_migrations table
  std::string sql;   // statements run in one transaction, in SQLite's dialect
  // The same change in PostgreSQL's dialect; empty until the migration has been written for it.
  std::string postgres_sql;
};

// Applies every migration whose version is not yet recorded, in order, each in its own
// transaction together with its record in schema_migrations. Each migration's text is the one
// written for the database's dialect.
std::expected<int, std::string> migrate(Database& db, const std::vector<Migration>& migrations);

}  // namespace tavelo::db
