#pragma once

// The tools outside AI applications call through MCP. Each works for the one store its
// connection was approved for, as the administrator who approved it, through the same domain
// rules and queries as the screens.

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.hpp"
#include "domain/failure.hpp"

namespace tavelo::mcp {

using Json = nlohmann::json;

struct ToolCall {
  db::Database& db;
  std::string uploads_base;  // where product photos are read, as the caller's REST answers say
  domain::Actor actor;
  const Json& arguments;  // always an object
};

// A tool's answer, or the failure (Indonesian for the user's faults) that says why not.
using ToolResult = domain::Outcome<Json>;

struct Tool {
  std::string name;
  std::string description;
  Json input_schema;
  bool writes = false;  // needs a connection granted write access
  std::function<ToolResult(const ToolCall&)> run;
};

std::vector<Tool> read_tools();
std::vector<Tool> write_tools();

// Every tool, reading ones first; nullptr for an unknown name.
const std::vector<Tool>& all_tools();
const Tool* find_tool(std::string_view name);

}  // namespace tavelo::mcp
