#pragma once

#include <vector>

#include "store/migrations.hpp"

namespace tavelo::store {

// Offline change batches already applied, by store and change key: versions 300-399.
std::vector<Migration> offline_mutation_migrations();

}  // namespace tavelo::store
