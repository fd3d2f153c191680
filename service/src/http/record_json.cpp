/*
 * Converts single columns of a query row to JSON members, testing for NULL before a number is read
 * so that it becomes null and not a number.
 */
#include "http/record_json.hpp"

#include "domain/numbers.hpp"

namespace tavelo::http {

Json number_member(const store::Row& row, std::string_view column) {
  if (row.is_null(column)) return nullptr;
  return domain::canonical_number(row.real(column));
}

Json integer_member(const store::Row& row, std::string_view column) {
  if (row.is_null(column)) return nullptr;
  return row.integer(column);
}

Json text_member(const store::Row& row, std::string_view column) {
  auto text = row.optional_text(column);
  return text ? Json(*text) : Json(nullptr);
}

}  // namespace tavelo::http
