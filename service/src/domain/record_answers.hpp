#pragma once

// Records as the client reads them: the REST answers and the MCP tools' results are the same
// documents.

#include <nlohmann/json.hpp>
#include <string>

#include "db/expenses_store.hpp"
#include "db/products_store.hpp"
#include "db/summary_queries.hpp"
#include "db/transactions_store.hpp"

namespace tavelo::domain {

using Json = nlohmann::json;

// The product as the client reads it: id, name, description, price, cogs, stock,
// bundle_quantity, bundle_price, photo_url, variations (id, name, description, price, cogs,
// stock, bundle_quantity, bundle_price), created_at, updated_at.
// Its photo_url is `uploads_base` followed by the file name.
Json product_json(const db::Product& product, const std::string& uploads_base);

// The expense as the client reads it: id, amount, description, date, category,
// payment_method, created_at, updated_at.
Json expense_json(const db::Expense& expense);

// The sale as the client reads it: id, total_amount, profit, discount, payment_method,
// created_at, voided_at, void_reason, idempotency_key, item_count and items (id, product_id,
// product_variation_id, quantity, price per piece, transaction_id, product_name,
// variation_name, variation_description).
Json transaction_json(const db::Transaction& transaction);

// The summary document of a store's figures.
Json store_summary_json(const db::StoreFigures& figures);

}  // namespace tavelo::domain
