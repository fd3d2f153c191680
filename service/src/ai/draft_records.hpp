#pragma once

// A confirmed draft as the request body of the record it creates, read by the same domain code
// as the record screens and the cashier.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavelo::ai {

// For create_product: name, price, cogs, stock and, when given, description.
nlohmann::json product_body(const nlohmann::json& values);

// For create_expense: the date as midnight UTC of the day, as the expenses screen sends it.
nlohmann::json expense_body(const nlohmann::json& values);

// For record_sale and quote_sale. The source names a day but no time: the sale is placed at
// noon Jakarta time of that day, the same for every send, so a repeat is the same sale.
nlohmann::json sale_body(const nlohmann::json& values,
                         const std::optional<std::string>& idempotency_key);

}  // namespace tavelo::ai
