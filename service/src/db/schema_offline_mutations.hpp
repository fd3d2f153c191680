#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Offline change batches already applied, and indexes of the record pages: versions 300-399.
std::vector<Migration> offline_mutation_migrations();

}  // namespace tavelo::db
