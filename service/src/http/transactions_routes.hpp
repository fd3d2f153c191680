#pragma once

#include "db/transactions_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The sale as the client reads it: id, total_amount, profit, discount, payment_method,
// created_at, voided_at, void_reason, idempotency_key, item_count and items (id, product_id,
// product_variation_id, quantity, price per piece, transaction_id, product_name,
// variation_name, variation_description).
Json transaction_json(const db::Transaction& transaction);

void register_transaction_routes(Router& router, Services& services);

}  // namespace tavelo::http
