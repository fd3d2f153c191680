#pragma once

#include <vector>

#include "db/migrations.hpp"

namespace tavelo::db {

// Outside AI applications: their OAuth registrations, pending approvals, connections to one
// store, their codes and tokens (only as digests) and the calls they made: versions 700-799.
std::vector<Migration> ai_connect_migrations();

}  // namespace tavelo::db
