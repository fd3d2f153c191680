#pragma once

// JSON members read straight from query rows, with numbers written as the client's own
// answers write them (3, not 3.0) and missing values as null.

#include <string_view>

#include "http/router.hpp"
#include "store/database.hpp"

namespace tavelo::http {

Json number_member(const store::Row& row, std::string_view column);   // null when NULL
Json integer_member(const store::Row& row, std::string_view column);  // null when NULL
Json text_member(const store::Row& row, std::string_view column);     // null when NULL

}  // namespace tavelo::http
