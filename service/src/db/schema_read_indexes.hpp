#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Indexes shaped for the reads of pages and summaries where a database's own table layout does
// not already serve them: versions 804-899.
std::vector<Migration> read_index_migrations();

}  // namespace tavelo::db
