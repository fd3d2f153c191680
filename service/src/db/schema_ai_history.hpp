#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// AI chat conversations kept per user and store: versions 600-699.
std::vector<Migration> ai_history_migrations();

}  // namespace tavelo::db
