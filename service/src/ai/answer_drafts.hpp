#pragma once

// Drafts of an answer: the model writes proposed records in a fixed shape; every value is
// normalised, and product ids the store does not have are cleared, before the client sees it.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai/store_digest.hpp"

namespace tavelo::ai {

// The drafts read from the answer's draft blocks: at most 10; blocks that are not one JSON
// draft are skipped.
nlohmann::json answer_drafts(const std::vector<std::string>& blocks, const StoreDigest& digest);

// The model's instructions about proposing records.
std::string draft_instructions();

}  // namespace tavelo::ai
