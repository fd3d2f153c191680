#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Accounts, sessions, stores and members: versions 1-99.
std::vector<Migration> account_migrations();

// Every migration of the service, in the order they apply.
std::vector<Migration> all_migrations();

}  // namespace tavelo::db
