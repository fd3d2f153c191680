#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tavelo::bridge {

// A bridge call ends with a JSON result (members kept in the order written) or a plain
// message that rejects the page's promise.
using CallResult = std::expected<nlohmann::ordered_json, std::string>;

// Answers one call; called exactly once, on the main loop.
using Reply = std::function<void(CallResult)>;

// Runs blocking work off the main loop and replies with its result on the main loop.
using BlockingRunner = std::function<void(std::function<CallResult()>, Reply)>;

}  // namespace tavelo::bridge
