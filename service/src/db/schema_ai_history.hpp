#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::store {

// AI chat conversations kept per user and store: versions 600-699.
std::vector<Migration> ai_history_migrations();

}  // namespace tavelo::store
