#pragma once

#include <cstdint>
#include <string>

#include "db/users_store.hpp"

namespace tavelo::db {

// Failed sign-ins of one limited key (an account, a client address). Times are ISO 8601 UTC
// texts; a failure at `since` or earlier no longer counts.
Stored<std::int64_t> count_sign_in_failures(Connection& c, const std::string& key,
                                            const std::string& since);
// Records one failure at `at` and sweeps every key's failures at `since` or earlier.
Stored<void> record_sign_in_failure(Connection& c, const std::string& key, const std::string& at,
                                    const std::string& since);
Stored<void> forget_sign_in_failures(Connection& c, const std::string& key);

}  // namespace tavelo::db
