/*
 * Looks up an asset with two hashes and one key comparison, without probing further slots.
 */
#include "assets/asset_table.hpp"

#include "assets/asset_hash.hpp"

namespace tavelo::assets {

std::optional<AssetEntry> AssetTable::find(std::string_view key) const {
  // Avoids a modulo by zero on an empty table.
  if (slots.empty() || bucket_seeds.empty()) return std::nullopt;
  const std::uint32_t seed = bucket_seeds[asset_key_hash(0, key) % bucket_seeds.size()];
  const AssetEntry& entry = slots[asset_key_hash(seed, key) % slots.size()];
  // An unknown key also lands on some slot, so the comparison is what rejects it.
  if (entry.key != key) return std::nullopt;
  return entry;
}

}  // namespace tavelo::assets
