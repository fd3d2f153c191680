#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/price_holder.hpp"
#include "db/users_store.hpp"

namespace tavelo::db {

using ProductVariation = PriceHolder;

// Its own stock and prices count when it has no variations.
struct Product : PriceHolder {
  std::string organization_id;
  std::optional<std::string> photo;  // file name under the uploads folder
  std::vector<ProductVariation> variations;
  std::string created_at;
  std::string updated_at;
};

Stored<std::optional<Product>> find_product(Connection& c, const std::string& organization_id,
                                            std::int64_t id);
// The store's products among `ids`, in the order of `ids`, each once (unknown ids are left
// out); at most two queries whatever the number of ids.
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
// Adds `delta` (negative to take) unless the stock would go below zero; returns the stock
// after, or nothing when the holder is unknown or has too little.
Stored<std::optional<std::int64_t>> move_holder_stock(Connection& c, std::int64_t product_id,
                                                      std::optional<std::int64_t> variation_id,
                                                      std::int64_t delta);
// Adds `delta` without waiting for the outcome: for a change this transaction has already seen
// to fit the stock it read. The stock's own check refuses one that would take it below zero,
// which then fails the transaction.
Stored<void> change_holder_stock(Connection& c, std::int64_t product_id,
                                 std::optional<std::int64_t> variation_id, std::int64_t delta);

}  // namespace tavelo::db
