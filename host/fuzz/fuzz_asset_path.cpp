// Any request path resolves to an answer without crashing: 200 with one of the known content
// types, or 404 only when the table has no entry document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/asset_resolver.hpp"
#include "assets/brotli_decode.hpp"

namespace {

// A one-entry table: "/index.html" holding "<p>" as one Brotli stream.
constexpr char kIndex[] = "\x0f\x01\x80\x3c\x70\x3e\x03";
constexpr std::uint32_t kSeeds[] = {0u};
constexpr tavelo::assets::AssetEntry kSlots[] = {{"/index.html", {kIndex, sizeof kIndex - 1}, 3}};
constexpr tavelo::assets::AssetTable kTable{kSeeds, kSlots};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const auto served = tavelo::assets::serve_asset(kTable, path);
  if (served.status != 200 || served.body != "<p>") std::abort();
  const auto decoded = tavelo::assets::percent_decode_path(path);
  (void)decoded;
  return 0;
}
