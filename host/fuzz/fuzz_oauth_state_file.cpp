// Any OAuth state file content parses to nothing or to a valid, fresh state that writes back
// to a file which parses to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "oauth/state_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  constexpr std::uint64_t kNow = 1'700'000'000;
  for (const auto now : {std::optional<std::uint64_t>(kNow), std::optional<std::uint64_t>()}) {
    const auto parsed = tavelo::oauth::parse_state_file(content, now);
    if (!parsed) continue;
    if (!tavelo::oauth::is_valid_state(parsed->state)) std::abort();
    const auto again =
        tavelo::oauth::parse_state_file(tavelo::oauth::format_state_file(*parsed), now);
    if (!again || again->state != parsed->state || again->created != parsed->created) std::abort();
  }
  return 0;
}
