// Build-time generator of the embedded asset table: compresses every file of the client's
// build output as one Brotli stream and writes C++ data laid out by a perfect hash of the
// keys, so the running host only reads constant data.
//
// usage: asset_table_gen <client-dist-dir> <output.cpp> <function-name>

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_hash.hpp"

namespace fs = std::filesystem;
using tavelo::assets::asset_key_hash;

namespace {

struct Asset {
  std::string key;
  std::string compressed;
  std::size_t size = 0;
};

std::expected<std::string, std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path.string());
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::unexpected("cannot read " + path.string());
  return buffer.str();
}

std::expected<std::string, std::string> brotli_compress(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  if (out.empty()) out.resize(16);  // the bound is 0 only for absurd inputs; empty input fits
  std::size_t out_size = out.size();
  const auto ok =
      BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            &out_size, reinterpret_cast<std::uint8_t*>(out.data()));
  if (ok != BROTLI_TRUE) return std::unexpected(std::string("brotli compression failed"));
  out.resize(out_size);
  return out;
}

std::expected<std::vector<Asset>, std::string> collect(const fs::path& dist) {
  std::error_code ec;
  if (!fs::is_directory(dist, ec)) {
    return std::unexpected(dist.string() + " is not a directory; build the client first");
  }
  std::vector<Asset> assets;
  for (auto it = fs::recursive_directory_iterator(dist, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    auto bytes = read_file(it->path());
    if (!bytes) return std::unexpected(bytes.error());
    auto compressed = brotli_compress(*bytes);
    if (!compressed) return std::unexpected(compressed.error() + " for " + it->path().string());
    // Appending instead of "/" + path: g++ 12 reports a false -Wrestrict on the latter.
    std::string key = "/";
    key += fs::relative(it->path(), dist).generic_string();
    assets.push_back({std::move(key), std::move(*compressed), bytes->size()});
  }
  if (ec) return std::unexpected("cannot list " + dist.string() + ": " + ec.message());
  std::ranges::sort(assets, {}, &Asset::key);
  return assets;
}

struct PerfectHash {
  std::vector<std::uint32_t> bucket_seeds;
  std::vector<std::size_t> slot_of;  // per asset index
};

// Hash and displace: big buckets first, each gets the first seed that sends all of its
// keys to distinct free slots. One slot per key, no empty slots.
std::expected<PerfectHash, std::string> build_perfect_hash(const std::vector<Asset>& assets) {
  const std::size_t n = assets.size();
  PerfectHash result;
  result.slot_of.assign(n, 0);
  if (n == 0) return result;
  const std::size_t bucket_count = std::max<std::size_t>(1, n / 2);
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) {
    buckets[asset_key_hash(0, assets[i].key) % bucket_count].push_back(i);
  }
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::ranges::stable_sort(order, std::greater<>{},
                           [&](std::size_t b) { return buckets[b].size(); });

  result.bucket_seeds.assign(bucket_count, 0);
  std::vector<bool> taken(n, false);
  constexpr std::uint32_t kMaxSeed = 50'000'000;
  for (std::size_t b : order) {
    if (buckets[b].empty()) continue;
    bool placed = false;
    for (std::uint32_t seed = 1; seed < kMaxSeed && !placed; ++seed) {
      std::vector<std::size_t> slots;
      for (std::size_t i : buckets[b]) {
        const std::size_t slot = asset_key_hash(seed, assets[i].key) % n;
        if (taken[slot] || std::ranges::find(slots, slot) != slots.end()) break;
        slots.push_back(slot);
      }
      if (slots.size() != buckets[b].size()) continue;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        taken[slots[k]] = true;
        result.slot_of[buckets[b][k]] = slots[k];
      }
      result.bucket_seeds[b] = seed;
      placed = true;
    }
    if (!placed) return std::unexpected(std::string("no perfect hash found"));
  }
  return result;
}

// A C++ string literal; three-digit octal escapes never swallow the character after them.
void write_literal(std::ostream& out, std::string_view bytes) {
  out << '"';
  std::size_t column = 0;
  for (unsigned char c : bytes) {
    if (column >= 96) {
      out << "\"\n    \"";
      column = 0;
    }
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out << static_cast<char>(c);
      column += 1;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out << escape;
      column += 4;
    }
  }
  out << '"';
}

void write_table(std::ostream& out, const std::vector<Asset>& assets, const PerfectHash& hash,
                 const std::string& function_name) {
  out << "// Generated by asset_table_gen from the client build output. Do not edit.\n"
         "#include \"assets/asset_table.hpp\"\n\n"
         "namespace {\n\n";
  if (!assets.empty()) {
    for (std::size_t i = 0; i < assets.size(); ++i) {
      out << "// " << assets[i].key << "\nconstexpr char kData" << i << "[] =\n    ";
      write_literal(out, assets[i].compressed);
      out << ";\n";
    }
    out << "\nconstexpr std::uint32_t kBucketSeeds[] = {";
    for (std::uint32_t seed : hash.bucket_seeds) out << seed << "u, ";
    out << "};\n\nconstexpr tavelo::assets::AssetEntry kSlots[] = {\n";
    std::vector<std::size_t> asset_in_slot(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) asset_in_slot[hash.slot_of[i]] = i;
    for (std::size_t i : asset_in_slot) {
      out << "    {";
      write_literal(out, assets[i].key);
      out << ", {kData" << i << ", sizeof kData" << i << " - 1}, " << assets[i].size << "u},\n";
    }
    out << "};\n\n";
  }
  out << "}  // namespace\n\nnamespace tavelo::assets {\n\n"
      << "const AssetTable& " << function_name << "() {\n"
      << (assets.empty() ? "  static constexpr AssetTable table{};\n"
                         : "  static constexpr AssetTable table{kBucketSeeds, kSlots};\n")
      << "  return table;\n}\n\n}  // namespace tavelo::assets\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: asset_table_gen <client-dist-dir> <output.cpp> <function-name>\n";
    return 2;
  }
  auto assets = collect(argv[1]);
  if (!assets) {
    std::cerr << "asset_table_gen: " << assets.error() << "\n";
    return 1;
  }
  auto hash = build_perfect_hash(*assets);
  if (!hash) {
    std::cerr << "asset_table_gen: " << hash.error() << "\n";
    return 1;
  }
  const fs::path output = argv[2];
  const fs::path partial = output.string() + ".partial";
  std::error_code ec;
  if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    write_table(out, *assets, *hash, argv[3]);
    if (!out.flush()) {
      std::cerr << "asset_table_gen: cannot write " << partial << "\n";
      return 1;
    }
  }
  fs::rename(partial, output, ec);
  if (ec) {
    std::cerr << "asset_table_gen: cannot write " << output << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
