#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Products, variations, discounts, expenses, sales and stock movements: versions 100-199.
std::vector<Migration> store_data_migrations();

}  // namespace tavelo::db
