#pragma once

#include <expected>
#include <memory>
#include <string>

#include "db/database.hpp"
#include "settings.hpp"

namespace tavelo::db {

// The database the settings name, with every migration applied: PostgreSQL at their URL, or
// else the SQLite file in the data directory (which must exist).
std::expected<std::unique_ptr<Database>, std::string> open_database(const Settings& settings);

}  // namespace tavelo::db
