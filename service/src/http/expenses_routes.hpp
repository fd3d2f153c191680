#pragma once

#include "db/expenses_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The expense as the client reads it: id, amount, description, date, category,
// payment_method, created_at, updated_at.
Json expense_json(const db::Expense& expense);

// "/expenses" (create) and "/expenses/{id}" (read, change, delete), for any member; the list
// is one of the plain lists.
void register_expense_routes(Router& router, Services& services);

}  // namespace tavelo::http
