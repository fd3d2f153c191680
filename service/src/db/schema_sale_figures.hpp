#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Pre-summed sale figures and the sale-number search table: versions 800-899.
std::vector<Migration> sale_figure_migrations();

}  // namespace tavelo::db
