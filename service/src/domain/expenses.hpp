#pragma once

// Creating, changing and removing expenses from client bodies, inside the caller's transaction
// so that the offline change batch can share one.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/expenses_store.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

// Members read: amount (required; a finite number from 0 to 99,999,999, rounded to two
// decimals), description (not blank), category (tagihan, operasional, pembelian, gaji,
// lainnya), payment_method (cash, qris, transfer, kartu), each of the three also null, date (an ISO
// 8601 date or time, stored in UTC; now when absent). Others are ignored.
Outcome<db::Expense> create_expense(db::Connection& c, const Actor& actor,
                                    const nlohmann::json& body);
// Only the members present change.
Outcome<db::Expense> change_expense(db::Connection& c, const Actor& actor, std::int64_t id,
                                    const nlohmann::json& body);
Outcome<void> remove_expense(db::Connection& c, const Actor& actor, std::int64_t id);
Outcome<db::Expense> load_expense(db::Connection& c, const std::string& organization_id,
                                  std::int64_t id);

}  // namespace tavelo::domain
