#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::commands {

struct PrintArgs {
  std::string printer_id;
  std::vector<std::uint8_t> data;
};

// Argument decoding of the commands that take arguments. A missing or mistyped argument
// gives a message naming the command and the key; the command then does not run.
std::expected<PrintArgs, std::string> decode_print_thermal(const nlohmann::json& args);
std::expected<std::optional<std::string>, std::string> decode_connect_thermal(
    const nlohmann::json& args);
std::expected<std::string, std::string> decode_store_oauth_state(const nlohmann::json& args);

}  // namespace tavelo::commands
