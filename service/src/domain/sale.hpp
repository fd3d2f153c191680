#pragma once

// Recording and voiding sales. Each runs as one write transaction, so a sale, its items, its
// stock changes and their movements are stored together or not at all.

#include <nlohmann/json.hpp>

#include "db/database.hpp"
#include "db/transactions_store.hpp"
#include "domain/failure.hpp"
#include "domain/pricing.hpp"

namespace tavelo::domain {

struct RecordedSale {
  db::Transaction transaction;
  bool repeated = false;  // an earlier request with the same idempotency key stored it
};

// Prices the sale request from the store's own data, lowers the stock and stores it. A request
// whose idempotency_key the store has seen answers the stored sale when it is the same cart, and
// fails as a conflict when it is not.
Outcome<RecordedSale> record_sale(db::Database& db, const Actor& actor, const nlohmann::json& body);

// Prices a sale request from the store's own data exactly as record_sale does, without storing
// anything: a short stock is a conflict, any other pricing fault invalid.
Outcome<PricedSale> quote_sale(db::Connection& c, const std::string& organization_id,
                               const nlohmann::json& body,
                               StockCheck stock_check = StockCheck::refuse_short);

// Marks the sale voided with the reason and gives its pieces back, once.
Outcome<db::Transaction> void_sale(db::Database& db, const Actor& actor, std::int64_t id,
                                   const nlohmann::json& body);

// The stored sale, or not found.
Outcome<db::Transaction> load_sale(db::Connection& c, const std::string& organization_id,
                                   std::int64_t id);

// Checks the members every sale request shares with a correction: payment_method and
// created_at (returned normalised, or nullopt when absent).
Outcome<std::optional<std::string>> read_sale_time(const nlohmann::json& body);
Outcome<std::optional<std::string>> read_payment_method(const nlohmann::json& body);

}  // namespace tavelo::domain
