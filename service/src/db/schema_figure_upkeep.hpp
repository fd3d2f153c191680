#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Changes to how the kept figures are brought up to date on every sale, without changing what
// they hold: versions 902-999.
std::vector<Migration> figure_upkeep_migrations();

}  // namespace tavelo::db
