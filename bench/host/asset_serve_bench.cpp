// Serving the largest asset of the client through the embedded table (lookup, resolution,
// decompression, content type) against a bare Brotli decode of the same bytes, same run.
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_resolver.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Each sample is the mean of `per_round` calls, which spreads the cost of reading the clock over
// them, and the middle sample is returned so that one disturbed round does not count. `rounds` and
// `per_round` must be at least 1.
template <typename Work>
double median_ns(Work&& work, int rounds, int per_round) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < per_round; ++i) work();
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      per_round);
  }
  std::ranges::sort(samples);
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  const auto& table = tavelo::assets::client_assets();
  if (table.slots.empty()) {
    std::fprintf(stderr, "the asset table is empty\n");
    return 1;
  }
  // The emptiness check above makes this dereference valid. Among entries of equal size the first
  // is taken.
  const auto largest =
      *std::ranges::max_element(table.slots, {}, &tavelo::assets::AssetEntry::size);
  // Both lambdas add their output size here, so the decoded results stay in use and the work
  // cannot be optimized away.
  std::size_t sink = 0;

  const auto serve = [&] { sink += tavelo::assets::serve_asset(table, largest.key).body.size(); };
  // Allocates a fresh output of the known size on each call, so that cost is part of the baseline
  // too.
  const auto bare = [&] {
    std::string out(largest.size, '\0');
    std::size_t out_size = out.size();
    BrotliDecoderDecompress(largest.brotli.size(),
                            reinterpret_cast<const std::uint8_t*>(largest.brotli.data()), &out_size,
                            reinterpret_cast<std::uint8_t*>(out.data()));
    sink += out_size;
  };
  // One unmeasured call of each keeps first-use costs out of the samples.
  serve();
  bare();
  // Interleaved rounds so both see the same machine state.
  std::vector<double> serve_ns, bare_ns;
  // Each block times 3 x 10 calls of either side; the result is the median of the nine block
  // medians, at index 4.
  for (int block = 0; block < 9; ++block) {
    serve_ns.push_back(median_ns(serve, 3, 10));
    bare_ns.push_back(median_ns(bare, 3, 10));
  }
  std::ranges::sort(serve_ns);
  std::ranges::sort(bare_ns);
  const double served = serve_ns[serve_ns.size() / 2];
  const double decoded = bare_ns[bare_ns.size() / 2];
  std::printf("asset serve: %s (%zu bytes, %zu compressed)\n", std::string(largest.key).c_str(),
              largest.size, largest.brotli.size());
  std::printf("  through the table  %10.1f us\n", served / 1000);
  std::printf("  bare brotli decode %10.1f us\n", decoded / 1000);
  std::printf("  ratio %.3f (goal <= 1.1)\n", served / decoded);
  return sink == 0 ? 1 : 0;
}
