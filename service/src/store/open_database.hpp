#pragma once

#include <expected>
#include <memory>
#include <string>

#include "settings.hpp"
#include "store/database.hpp"

namespace tavelo::store {

// The database the settings name: PostgreSQL at their URL, or else the SQLite file in the data
// directory (which must exist).
std::expected<std::unique_ptr<Database>, std::string> open_database(const Settings& settings);

}  // namespace tavelo::store
