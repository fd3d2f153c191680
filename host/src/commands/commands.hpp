#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "bridge/call_result.hpp"
#include "oauth/oauth_state_store.hpp"

namespace tavelo::commands {

struct CommandContext {
  oauth::OAuthStateStore& oauth_state;
  bridge::BlockingRunner run_blocking;
};

// The program's own bridge commands, matched by exact name.
bool is_command(std::string_view name);

// Runs one of them. Everything but print_thermal answers before returning; print_thermal
// prints on the blocking runner and answers later.
void run_command(std::string_view name, const nlohmann::json& args, CommandContext& context,
                 bridge::Reply reply);

}  // namespace tavelo::commands
