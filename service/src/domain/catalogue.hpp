#pragma once

// Loads from storage the part of a store's catalogue that one sale request names.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/transactions_store.hpp"
#include "domain/failure.hpp"
#include "domain/pricing.hpp"
#include "domain/stock.hpp"

namespace tavelo::domain {

// The products named by the request's items and the discount named by its code. `available`
// is added to the holders' stocks (a corrected sale's own pieces count as available).
Outcome<Catalogue> load_catalogue(db::Connection& c, const std::string& organization_id,
                                  const nlohmann::json& sale, const Quantities& available = {});

// Pieces per stock holder of a stored sale.
Quantities quantities_of(const std::vector<db::TransactionItem>& items);
Quantities quantities_of(const PricedSale& sale);

// The stored items of a priced sale.
std::vector<db::TransactionItem> stored_items(const PricedSale& sale);

}  // namespace tavelo::domain
