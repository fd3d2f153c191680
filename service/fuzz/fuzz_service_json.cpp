// Request bodies: any input parses or is refused, a parsed value never nests deeper than the
// limit, and the value can be copied and written out again (both recurse per level).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "json_parse.hpp"

namespace {

int depth_of(const nlohmann::json& value) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> pending = {{&value, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth);
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = tavelo::parse_json(text);
  if (!parsed) return 0;
  if (depth_of(*parsed) > tavelo::kMaxJsonDepth) std::abort();
  auto copy = *parsed;
  auto again =
      tavelo::parse_json(copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!again) std::abort();
  return 0;
}
