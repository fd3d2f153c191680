#pragma once

// JSON members of query rows and stored records, with numbers written as the client's own
// answers write them (3, not 3.0) and missing values as null.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "db/database.hpp"

namespace tavelo::domain {

using Json = nlohmann::json;

Json number_member(const db::Row& row, std::string_view column);   // null when NULL
Json integer_member(const db::Row& row, std::string_view column);  // null when NULL
Json text_member(const db::Row& row, std::string_view column);     // null when NULL

// The same for members of a stored record.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}
Json number_or_null(const std::optional<double>& number);

}  // namespace tavelo::domain
