#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// What every service instance on one database must see alike: failed sign-ins counted for the
// limits, and social sign-ins between their start and the provider's callback: versions
// 900-999.
std::vector<Migration> shared_state_migrations();

}  // namespace tavelo::db
