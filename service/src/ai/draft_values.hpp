#pragma once

// Records the assistant proposes (drafts): a `kind` ("product", "expense" or "sale") and its
// `values`, brought into a fixed shape. The client applies the same rules, so a draft the
// service hands out reads the same on both sides, and a draft sent back is checked again.

#include <nlohmann/json.hpp>
#include <optional>

namespace tavelo::ai {

constexpr std::size_t kMaxDrafts = 10;
constexpr std::size_t kMaxSaleItems = 30;

// The draft with every value normalised: texts trimmed and cut, money from 0 to 10^12 or null,
// counts whole and at most 10^8 or null, dates "YYYY-MM-DD" of a real day or empty, choices
// from their lists or empty. Unknown members are dropped. nullopt when the entry is not a
// draft of a known kind, or a sale without 1 to 30 items.
std::optional<nlohmann::json> normalise_draft(const nlohmann::json& entry);

// The first 10 entries of a list, each normalised; entries that are not drafts are skipped.
nlohmann::json normalise_drafts(const nlohmann::json& list);

// Whether a normalised draft has every value its record needs.
bool draft_complete(const nlohmann::json& draft);

}  // namespace tavelo::ai
