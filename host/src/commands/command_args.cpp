/*
 * Turns the JSON arguments of a page call into typed values before a command acts on them. Shared
 * helpers look up a key and check its type, and each decoder stops at the first failure and passes
 * that message up unchanged. Keys that a decoder does not ask for are ignored, so extra members
 * cause no error.
 */
#include "commands/command_args.hpp"

namespace tavelo::commands {
namespace {

using nlohmann::json;

std::string invalid(std::string_view command, std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

// Arguments that are not an object, such as null or an array, give the same result as an absent
// key. The pointer refers into `args` and must not outlive it.
const json* member(const json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

std::expected<std::string, std::string> required_string(const json& args, std::string_view command,
                                                        std::string_view key) {
  const json* value = member(args, key);
  if (value == nullptr) return std::unexpected(invalid(command, key, "missing required key"));
  if (!value->is_string()) return std::unexpected(invalid(command, key, "expected a string"));
  return value->get<std::string>();
}

std::expected<std::vector<std::uint8_t>, std::string> required_bytes(const json& args,
                                                                     std::string_view command,
                                                                     std::string_view key) {
  const json* value = member(args, key);
  if (value == nullptr) return std::unexpected(invalid(command, key, "missing required key"));
  const auto not_bytes = [&] {
    return std::unexpected(invalid(command, key, "expected an array of integers 0-255"));
  };
  if (!value->is_array()) return not_bytes();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value->size());
  for (const json& item : *value) {
    // The JSON parser stores non-negative integers as unsigned, while values built in code from a
    // signed integer are stored as signed, so both kinds are read, each in its own type before
    // narrowing. 255 passes; 256, -1 and 1.0 (a float) each refuse the whole array.
    if (item.is_number_unsigned() && item.get<std::uint64_t>() <= 255) {
      bytes.push_back(static_cast<std::uint8_t>(item.get<std::uint64_t>()));
    } else if (item.is_number_integer() && item.get<std::int64_t>() >= 0 &&
               item.get<std::int64_t>() <= 255) {
      bytes.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
    } else {
      return not_bytes();
    }
  }
  return bytes;
}

}  // namespace

std::expected<PrintArgs, std::string> decode_print_thermal(const json& args) {
  constexpr std::string_view kCommand = "print_thermal";
  auto printer_id = required_string(args, kCommand, "printerId");
  if (!printer_id) return std::unexpected(printer_id.error());
  auto data = required_bytes(args, kCommand, "data");
  if (!data) return std::unexpected(data.error());
  return PrintArgs{std::move(*printer_id), std::move(*data)};
}

std::expected<std::optional<std::string>, std::string> decode_connect_thermal(const json& args) {
  const json* value = member(args, "printerId");
  // An absent key and an explicit null both mean that no printer was named: a success holding an
  // empty optional, not an error.
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) {
    return std::unexpected(invalid("connect_thermal", "printerId", "expected a string or null"));
  }
  return std::optional<std::string>{value->get<std::string>()};
}

std::expected<std::string, std::string> decode_store_oauth_state(const json& args) {
  return required_string(args, "store_oauth_state", "state");
}

}  // namespace tavelo::commands
