#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// The history of corrected sales: versions 500-599.
std::vector<Migration> sale_correction_migrations();

}  // namespace tavelo::db
