/*
 * Converts between C++ values and database values: nullable turns an empty optional into a null
 * parameter, and Row reads result cells by column name. Every accessor finds its cell through at
 * and then converts by the type actually held. The non-optional accessors give 0, 0.0 or an empty
 * string for null, so a caller that must tell null from those needs an optional accessor or
 * is_null.
 */
#include <stdexcept>

#include "db/database.hpp"

namespace tavelo::db {

Value nullable(const std::optional<std::string>& text) {
  if (!text) return std::monostate{};
  return *text;
}

Value nullable(std::optional<std::int64_t> number) {
  if (!number) return std::monostate{};
  return *number;
}

Value nullable(std::optional<double> number) {
  if (!number) return std::monostate{};
  return *number;
}

Row::Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

// Names are compared from the left, so when two selected columns share a name the first one is
// read.
const Value& Row::at(std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i) {
    if ((*columns_)[i] == column) return values_[i];
  }
  // A column name in code that the query does not select is a programming error.
  throw std::logic_error("no such column in result: " + std::string(column));
}

bool Row::is_null(std::string_view column) const {
  return std::holds_alternative<std::monostate>(at(column));
}

std::string Row::text(std::string_view column) const {
  return optional_text(column).value_or(std::string{});
}

std::optional<std::string> Row::optional_text(std::string_view column) const {
  const auto& v = at(column);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  // std::to_string writes six decimals, so 2.5 reads as "2.500000".
  if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return std::nullopt;
}

std::int64_t Row::integer(std::string_view column) const {
  return optional_integer(column).value_or(0);
}

std::optional<std::int64_t> Row::optional_integer(std::string_view column) const {
  const auto& v = at(column);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // The cast drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return std::nullopt;
}

double Row::real(std::string_view column) const {
  const auto& v = at(column);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return 0.0;
}

std::optional<double> Row::optional_real(std::string_view column) const {
  // real alone would turn a null into 0.0, hence the check first.
  if (is_null(column)) return std::nullopt;
  return real(column);
}

std::string Row::bytes(std::string_view column) const {
  const auto& v = at(column);
  if (const auto* b = std::get_if<Bytes>(&v)) return b->data;
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

}  // namespace tavelo::db
