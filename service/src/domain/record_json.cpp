/*
 * Turns nullable columns and optionals into JSON members, so that a missing value stays null and
 * is never confused with a stored 0 or an empty text.
 */
#include "domain/record_json.hpp"

#include "domain/numbers.hpp"

namespace tavelo::domain {

Json number_member(const db::Row& row, std::string_view column) {
  return number_or_null(row.optional_real(column));
}

Json integer_member(const db::Row& row, std::string_view column) {
  if (row.is_null(column)) return nullptr;
  return row.integer(column);
}

Json text_member(const db::Row& row, std::string_view column) {
  return or_null(row.optional_text(column));
}

Json number_or_null(const std::optional<double>& number) {
  return number ? domain::canonical_number(*number) : Json(nullptr);
}

}  // namespace tavelo::domain
