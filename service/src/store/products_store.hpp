#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/users_store.hpp"

namespace tavelo::store {

struct ProductVariation {
  std::int64_t id = 0;  // 0 for one not stored yet
  std::string name;
  std::optional<std::string> description;
  double price = 0;
  double cogs = 0;
  std::int64_t stock = 0;
  std::optional<std::int64_t> bundle_quantity;
  std::optional<double> bundle_price;
};

struct Product {
  std::int64_t id = 0;
  std::string organization_id;
  std::string name;
  std::optional<std::string> description;
  double price = 0;
  double cogs = 0;
  std::int64_t stock = 0;
  std::optional<std::int64_t> bundle_quantity;
  std::optional<double> bundle_price;
  std::optional<std::string> photo;  // file name under the uploads folder
  std::vector<ProductVariation> variations;
  std::string created_at;
  std::string updated_at;
};

Stored<std::optional<Product>> find_product(Connection& c, const std::string& organization_id,
                                            std::int64_t id);
// The store's products among `ids` (unknown ids are left out).
Stored<std::vector<Product>> find_products(Connection& c, const std::string& organization_id,
                                           const std::vector<std::int64_t>& ids);
// Inserts the product with its variations; returns it as stored.
Stored<Product> insert_product(Connection& c, const Product& fields);
// Writes every member and makes the stored variations those of `fields`: ones with an id are
// updated, ones without are added, stored ones missing from the list are removed.
Stored<Product> update_product(Connection& c, const Product& fields);
Stored<void> delete_product(Connection& c, const std::string& organization_id, std::int64_t id);
// Whether a discount or a sale names the product, which then must stay.
Stored<bool> product_in_use(Connection& c, std::int64_t id);

// Stock of a holder: the product, or one of its variations.
Stored<std::optional<std::int64_t>> holder_stock(Connection& c, std::int64_t product_id,
                                                 std::optional<std::int64_t> variation_id);
// Adds `delta` (negative to take) unless the stock would go below zero; returns whether it did.
Stored<bool> move_holder_stock(Connection& c, std::int64_t product_id,
                               std::optional<std::int64_t> variation_id, std::int64_t delta);

}  // namespace tavelo::store
