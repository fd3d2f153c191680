/*
 * Joins the reading and writing tools into one list, built on first use and then kept, so pointers
 * from find_tool stay valid.
 */
#include "mcp/tools.hpp"

namespace tavelo::mcp {

const std::vector<Tool>& all_tools() {
  static const std::vector<Tool> tools = [] {
    auto list = read_tools();
    auto writing = write_tools();
    list.insert(list.end(), writing.begin(), writing.end());
    return list;
  }();
  return tools;
}

const Tool* find_tool(std::string_view name) {
  for (const auto& tool : all_tools()) {
    if (tool.name == name) return &tool;
  }
  return nullptr;
}

}  // namespace tavelo::mcp
