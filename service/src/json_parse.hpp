#pragma once

// The one way the service reads JSON from outside: copying, dumping and destroying a value all
// recurse once per level of nesting, so a body nested thousands deep would overflow the stack
// long after it was parsed. Nesting is bounded while parsing, before any such value exists.

#include <expected>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tavelo {

// Arrays and objects may nest this many levels; the outermost value is the first level.
constexpr int kMaxJsonDepth = 64;

enum class JsonFault { invalid, too_deep };

// Parses `text` (strict JSON, no comments); stops at the first container nested deeper than
// kMaxJsonDepth.
std::expected<nlohmann::json, JsonFault> parse_json(std::string_view text);

}  // namespace tavelo
