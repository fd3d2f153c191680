#pragma once

// Correcting a stored sale: new items, payment method, discount or time. The sale is priced
// again from the store's current data, with its own pieces counting as available, and the stock
// moves by the difference between the old and the new items.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/transactions_store.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

// `body` as the correction dialog sends it: `items` (absent keeps the stored ones),
// `payment_method` (absent keeps it), at most one discount member (none means no discount: the
// dialog reads the stored discount back and sends it again when it is kept), `created_at`
// (absent keeps it) and `revision` (optional: the number of corrections the caller saw; a sale
// corrected meanwhile by someone else is refused instead of silently overwritten). Every
// correction is kept in the sale's history with its author, time, and the sale before and after.
Outcome<db::Transaction> correct_sale(db::Database& db, const Actor& actor, std::int64_t id,
                                      const nlohmann::json& body);

// The sale's members that a correction can change, as the history keeps them.
nlohmann::json correction_snapshot(const db::Transaction& sale);

}  // namespace tavelo::domain
