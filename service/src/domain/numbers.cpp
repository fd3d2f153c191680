/*
 * Reads, rounds and writes numbers so that results agree with JavaScript's. The readers turn JSON
 * into checked values and give nothing for unsuitable input, while the writers choose one spelling
 * for equal values.
 */
#include "domain/numbers.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace tavelo::domain {

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double js_round(double value) {
  double down = std::floor(value);
  return value - down >= 0.5 ? down + 1 : down;
}

std::string js_number_text(double value) {
  // Also catches negative zero, which would otherwise be written as "-0".
  if (value == 0) return "0";
  std::array<char, 64> text{};
  double magnitude = std::fabs(value);
  // JavaScript writes plain decimals in this range and exponents outside it.
  if (magnitude >= 1e-6 && magnitude < 1e21) {
    auto done =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), done.ptr);
  }
  auto done =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  std::string out(text.data(), done.ptr);
  // "1e-07" -> "1e-7", "1e+21" -> "1e+21"
  auto e = out.find('e');
  std::string mantissa = out.substr(0, e);
  // The exponent's sign is kept, but its leading zeros go because to_chars writes at least two
  // digits.
  char sign = out[e + 1];
  std::string exponent = out.substr(e + 2);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + "e" + sign + exponent;
}

std::optional<double> finite_number(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<std::int64_t> whole_number(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // An unsigned value above INT64_MAX would turn negative in the conversion, so it is refused.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::nullopt;
    }
    return value.get<std::int64_t>();
  }
  auto number = finite_number(value);
  // Accepts 3.0 as 3 and refuses 3.5. The limit lies just below 2^53, up to which a double holds
  // each whole number exactly.
  if (!number || std::floor(*number) != *number || std::fabs(*number) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

// Gives 3.0 as the integer 3, so it prints without a decimal point; 2.5 and whole values beyond
// the limit stay doubles.
nlohmann::json canonical_number(double value) {
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) <= 9e15) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

}  // namespace tavelo::domain
