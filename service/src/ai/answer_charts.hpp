#pragma once

// Charts of an answer: the model only names them; every value comes from the stored rows.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ai/store_digest.hpp"

namespace tavelo::ai {

// "sales_trend", "financial_summary", "top_products", "inventory_status", "low_stock".
bool is_chart_id(const std::string& id);

// The chart for `id`, or nullopt when the store has nothing to draw for it.
std::optional<nlohmann::json> store_chart(const std::string& id, const StoreDigest& digest);

// At most two charts, one per id, in the order named.
nlohmann::json store_charts(const std::vector<std::string>& ids, const StoreDigest& digest);

// The chart vocabulary as the model is told it.
std::string chart_vocabulary_text();

}  // namespace tavelo::ai
