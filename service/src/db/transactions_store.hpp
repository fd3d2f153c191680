#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/users_store.hpp"

namespace tavelo::db {

struct TransactionItem {
  std::int64_t id = 0;
  std::int64_t product_id = 0;
  std::optional<std::int64_t> product_variation_id;
  std::int64_t quantity = 0;
  double price = 0;  // per piece, as charged
  double cost = 0;   // cogs per piece at the time of the sale
  std::string product_name;
  std::optional<std::string> variation_name;
  std::optional<std::string> variation_description;
};

struct Transaction {
  std::int64_t id = 0;
  std::string organization_id;
  double total_amount = 0;
  std::optional<double> profit;
  std::optional<std::string> discount;
  std::optional<std::string> payment_method;
  std::string created_at;
  std::optional<std::string> recorded_by;
  std::optional<std::string> idempotency_key;
  std::optional<std::string> request_fingerprint;  // JSON text
  std::optional<std::string> offline_receipt;      // JSON text, as the device sent it
  std::optional<std::string> voided_at;
  std::optional<std::string> void_reason;
  std::optional<std::string> voided_by;
  std::vector<TransactionItem> items;
};

Stored<std::optional<Transaction>> find_transaction(Connection& c,
                                                    const std::string& organization_id,
                                                    std::int64_t id);
// The store's sales with these ids, in the order of `ids`; ids it does not have are skipped.
Stored<std::vector<Transaction>> find_transactions(Connection& c,
                                                   const std::string& organization_id,
                                                   const std::vector<std::int64_t>& ids);
Stored<std::optional<Transaction>> find_transaction_by_key(Connection& c,
                                                           const std::string& organization_id,
                                                           const std::string& idempotency_key);
// Inserts the sale and its items; returns the sale as stored, with its own and its items' ids,
// or nothing when the store already has a sale with its idempotency key (then nothing is
// written).
Stored<std::optional<Transaction>> insert_transaction(Connection& c, Transaction sale);
// Rewrites the priced members and the items of a corrected sale.
Stored<void> update_transaction(Connection& c, const Transaction& fields);
Stored<void> mark_transaction_voided(Connection& c, const Transaction& fields);

}  // namespace tavelo::db
