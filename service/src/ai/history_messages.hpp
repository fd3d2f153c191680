#pragma once

#include <cstddef>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>

namespace tavelo::ai {

constexpr std::size_t kMaxStoredMessages = 40;
constexpr std::size_t kMaxUserContent = 4000;
constexpr std::size_t kMaxAssistantContent = 12100;
constexpr std::size_t kMaxTitle = 120;

// Checks a conversation's messages as the history keeps them: 2 to 40, user and assistant in
// turn from a user question, each only `role`, a non-blank `content` within its role's limit,
// assistant `charts` (a list of at most two objects) and `hadDrafts` (true or false).
// The failure is the Indonesian text to show.
std::expected<void, std::string> check_stored_messages(const nlohmann::json& messages);

// The title of a conversation sent without one: its first question, cut to 100 characters.
std::string title_from_messages(const nlohmann::json& messages);

}  // namespace tavelo::ai
