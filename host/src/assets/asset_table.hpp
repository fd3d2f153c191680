#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavelo::assets {

// One file of the client build: its key ("/index.html"), one complete Brotli stream and
// the size of the decompressed bytes.
struct AssetEntry {
  std::string_view key;
  std::string_view brotli;
  std::size_t size = 0;
};

// Read-only table laid out by the generator as a two-level perfect hash: the key's
// bucket picks a seed, the seeded hash picks the slot. Every slot holds one entry.
struct AssetTable {
  std::span<const std::uint32_t> bucket_seeds;
  std::span<const AssetEntry> slots;

  std::optional<AssetEntry> find(std::string_view key) const;
};

// The client compiled into this executable.
const AssetTable& client_assets();

}  // namespace tavelo::assets
