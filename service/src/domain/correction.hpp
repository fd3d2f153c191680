#pragma once

// Correcting a stored sale: new items, payment method, discount or time. The sale is priced
// again from the store's current data, with its own pieces counting as available, and the stock
// moves by the difference between the old and the new items.

#include <nlohmann/json.hpp>

#include "domain/failure.hpp"
#include "store/database.hpp"
#include "store/transactions_store.hpp"

namespace tavelo::domain {

// `body` as the correction dialog sends it: `items` (absent keeps the stored ones),
// `payment_method` (absent keeps it), at most one discount member (none means no discount),
// `created_at` (absent keeps it).
Outcome<store::Transaction> correct_sale(store::Database& db, const Actor& actor, std::int64_t id,
                                         const nlohmann::json& body);

}  // namespace tavelo::domain
