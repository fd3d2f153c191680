#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavelo::db {

// What holds stock and carries the prices: a product without variations, or one variation.
struct PriceHolder {
  std::int64_t id = 0;  // 0 for one not stored yet
  std::string name;
  std::optional<std::string> description;
  double price = 0;
  double cogs = 0;
  std::int64_t stock = 0;
  std::optional<std::int64_t> bundle_quantity;
  std::optional<double> bundle_price;
};

}  // namespace tavelo::db
