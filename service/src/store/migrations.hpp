#pragma once

#include <expected>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace tavelo::store {

struct Migration {
  int version;       // unique and increasing; never renumber one that shipped
  std::string name;  // what it does, for the schema_migrations table
  std::string sql;   // statements run in one transaction
};

// Applies every migration whose version is not yet recorded, in order, each in its own
// transaction together with its record in schema_migrations.
std::expected<int, std::string> migrate(Database& db, const std::vector<Migration>& migrations);

}  // namespace tavelo::store
