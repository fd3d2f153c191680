#pragma once

// Number rules shared with the client, whose arithmetic is JavaScript's: rounding half up
// (Math.round) and number texts as String(n) writes them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavelo::domain {

// Largest amount of money, and largest stock or quantity, the service accepts.
constexpr double kMaxMoney = 99'999'999;
constexpr std::int64_t kMaxCount = 1'000'000'000;

// Math.round: the nearest whole number, halves towards +infinity.
double js_round(double value);

// String(value) for finite numbers: "10", "12.5", "0.1", "1e-7".
std::string js_number_text(double value);

// A JSON number that is finite (JSON cannot carry anything else, but doubles can overflow).
std::optional<double> finite_number(const nlohmann::json& value);

// A JSON number with a whole value (3 and 3.0 both count), within the int64 range.
std::optional<std::int64_t> whole_number(const nlohmann::json& value);

// A whole number as an integer JSON value, anything else unchanged, so that 3 and 3.0 compare
// and print alike.
nlohmann::json canonical_number(double value);

}  // namespace tavelo::domain
